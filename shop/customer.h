#pragma once
// A shop customer: picks a bought shelf and a product when it is created, walks to the shelf,
// picks, queues at the till, loses patience while first in line, and walks out — happy once
// served, angry when refused or tired of waiting. The exit's end line removes it.
#include <string>
#include <vector>

#include "platform/loop/routine.h"
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"

namespace rs {
class Animator;
class NavMeshAgent;
class Image;
class ParticleSystem;
}  // namespace rs
class SnacksItem;
class FoodContainer;

// A customer's step.
enum class State { Walk = 0, Pick = 1, GetOnLine = 2, Wait = 3, Process = 4, Done = 5 };
const char* StateName(State state);

class Customer final : public rs::Component {
public:
    // Starts in a step whose per-frame work is nothing, so the customer cannot count as arrived
    // at its shelf before its first walk begins one frame after creation.
    State state = State::Pick;
    rs::Ref<rs::Animator> animator;    // scene
    rs::Ref<rs::NavMeshAgent> agent;   // scene
    rs::Ref<SnacksItem> purchaseItem;  // chosen at creation
    std::vector<rs::Ref<FoodContainer>> availableShelves;
    rs::TransformRef fixedShelvePoint;  // stand point of the chosen shelf
    rs::TransformRef destination;       // queue point, later the exit
    int currentStandingIndex = 0;       // index into the station's queue points; 0 is the till
    float _waitTimer = 0.0f;            // seconds waited at the front
    float needToWaitTime = 20.0f;       // patience, seconds (scene may change)
    bool unHappy = false;
    bool lastAnimChanged = false;
    float waitTimerForUi = 45.0f;         // countdown behind the patience bar (scene may change)
    rs::Ref<rs::GameObject> waitTimerUI;  // scene: the bar above the figure
    rs::Ref<rs::Image> waitTimerFiller;   // scene
    float timerCounter = 0.0f;
    std::vector<rs::Ref<rs::ParticleSystem>> happyEmojis;  // scene
    std::vector<rs::Ref<rs::ParticleSystem>> angryEmojis;  // scene

    void Start() override;
    void Update() override;

    void ChangeAnimation(std::string stateName);
    void ChangeAgentDestination(rs::Transform* destination);
    void CheckRandomShelves();
    void CheckPurchaseItemn();
    void CheckLineStandPoint();
    void CheckIfNextIndexEmpty();
    // Leaves unserved (angry); only while being served.
    void Refuse();
    void PlayHappyEmoji();
    // For the figure's animation events.
    void StartPickingItem();
    void StopAgent();

    rs::Routine StateWallkState();
    rs::Routine PicItem();
    rs::Routine CheckLine();
    rs::Routine CheckWait();

private:
    bool Arrived() const;
    void PlayRandom(const std::vector<rs::Ref<rs::ParticleSystem>>& emotes);
    void LeaveUnserved();
};
