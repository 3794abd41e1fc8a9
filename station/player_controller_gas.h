#pragma once
// The player's side of the station: aims a ray from the view, shows the use button over
// interactable things and does what each kind asks for when the use key (F) is pressed; reacts to
// the guided-play trigger volumes.
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"
#include "platform/physics/physics.h"

class FullButton;

class PlayerControllerGas : public rs::Component {
public:
    rs::TransformRef _mainRayPoint;
    rs::TransformRef _pipePos;
    int pickLayerMask = 0;
    int maximumTransCount = 0;
    int currentTrashCount = 0;
    rs::Ref<rs::GameObject> trashBag;
    rs::Ref<rs::GameObject> clickButton;
    rs::Ref<FullButton> fullButton;
    rs::TransformRef trashPoint;
    // The waste container's body: while the full bag is in hand the line says whether the use
    // key reaches it from here.
    rs::Ref<rs::GameObject> trashContainer;

    // How far the player can reach.
    static constexpr float kReach = 5.0f;

    void Update() override;
    void OnTriggerEnter(rs::Collider* other) override;
    // The till's serve zone: the player can serve customers while standing in it.
    void OnTriggerStay(rs::Collider* other) override;
    void OnTriggerExit(rs::Collider* other) override;

    // The object the aim rests on this frame (null when none), for the automation protocol.
    rs::GameObject* aimed() const { return aimed_.get(); }

private:
    void Use(class Item* item, rs::Collider* hit);
    // Whether a press on `item` now would do anything: the use button shows only then, so a
    // newcomer never presses at a floor, a shelf's mark or a customer who cannot be served.
    bool Usable(const class Item* item, rs::Collider* hit) const;
    // The car whose filler hole `hole` takes the nozzle in hand now, or null.
    static class CarAI* CarToFill(rs::Collider* hole);
    // The full waste bag is in the player's hand.
    static bool BagInHand();
    // The bag leaves the hand and flies into the container, then drops with gravity.
    void ThrowWasteBag();
    // While the full bag is in hand: "Throw trash into container" within reach of the
    // container, else where to walk.
    void GuideWasteBag();
    bool ContainerInReach() const;
    const char* bagLine_ = nullptr;
    rs::Ref<rs::GameObject> aimed_;
    // The aim is cast every frame; held still on a still scene it is answered from the last cast.
    rs::RepeatedRaycast aim_;
};

// The volume around the pump area: leaving it with the nozzle hangs the nozzle back.
class PlayerWalkLimiter : public rs::Component {
public:
    void OnTriggerExit(rs::Collider* other) override;
};
