/*
 * Each enabling restarts one sequence on the card: it grows from 0.3 to full size, FirstTransition
 * runs at 0.35 s and FinalTransition at 1.67 s, at the top of a small bump.
 */
#include "station_ui/level_up_animation.h"

#include "core/level_up.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

void LevelUpAnimation::OnEnable() {
    rs::RectTransform* c = card.get();
    if (!c) return;
    c->transform()->SetLocalScale({0.3f, 0.3f, 1});
    rs::Ref<LevelUp> lu = levelUp;
    // Finds the earlier sequence through the target set below; otherwise two could scale the card
    // at once.
    rs::Tweens::Kill(gameObject());
    rs::Tweens::NewSequence()
        .Append(rs::Tweens::Scale(c, 1.0f, 0.35f).SetEase(rs::Ease::OutBack))
        .AppendCallback([lu] {
            if (lu) lu->FirstTransition();
        })
        .AppendInterval(1.2f)
        .Append(rs::Tweens::Scale(c, 1.15f, 0.12f))
        .AppendCallback([lu] {
            if (lu) lu->FinalTransition();
        })
        .Append(rs::Tweens::Scale(c, 1.0f, 0.2f))
        .SetTarget(gameObject());
}
