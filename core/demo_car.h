#pragma once
// A wash customer's car in the station: it drives to the wash bay and waits there, dirty, until
// the player takes it to the car wash; the washed car comes back clean and drives to the end
// line, where its collider child removes the whole car.
#include <vector>

#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/object/transform_ref.h"
#include "platform/render/sprite.h"

namespace rs {
class NavMeshAgent;
class Animator;
class Collider;
}  // namespace rs

class DemoCar : public rs::Component {
public:
    rs::Ref<rs::NavMeshAgent> agent;
    rs::Ref<rs::GameObject> cleanObject;  // the clean look
    rs::Ref<rs::GameObject> dirtObject;   // the dirty look
    std::vector<rs::Ref<rs::Animator>> dirtTireAnimations;
    rs::TransformRef shopDestination;  // the wash bay ("washcarcollider")
    rs::TransformRef endDestination;   // where cars leave ("EndLinePoint")
    bool clickable = false;            // waiting at the bay: the player may pick it
    int carNo = 0;                     // the car wash's template of this car
    bool cleaned = false;              // the washed car driving away
    rs::SpritePtr carWashStartSprite;  // shown on the start-wash panel

    void Start() override;
    void Update() override;
};

// On a collider child of a wash car: reaching the end line removes the car.
class WashCarCollider : public rs::Component {
public:
    void OnTriggerEnter(rs::Collider* other) override;
};

// The player used a wash car (the aim's WashCar kind): a car waiting at the bay opens the start
// panel and becomes the car to wash.
void UseWashCar(rs::GameObject* carPart);
// The car brought back from the car wash: it shows clean and drives off.
void MarkWashed(rs::GameObject* car);
