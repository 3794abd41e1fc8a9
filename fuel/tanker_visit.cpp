/*
 * Restarts the drive on each enable, ending the object's earlier tweens first.
 */
#include "fuel/tanker_visit.h"

#include "platform/tween/tweens.h"

void TankerVisit::OnEnable() {
    transform()->SetPosition(road);
    rs::Tweens::Kill(gameObject());
    rs::Tweens::Move(transform(), park, 4.0f);
}
