// The frame runs its services by slot, whatever order they were installed in, with the
// components' Update and LateUpdate between the phases, and the components by their update order.
#include "engine_fixture.h"

using namespace rs;

namespace {
class UpdateRecorder : public Component {
public:
    explicit UpdateRecorder(Journal* j) : j_(j) {}
    void Update() override { j_->Add("Update"); }
    void LateUpdate() override { j_->Add("LateUpdate"); }

private:
    Journal* j_;
};
}  // namespace

TEST_F(EngineTest, HooksRunBySlotNotByTheOrderTheyWereAdded) {
    const std::vector<std::pair<Slot, std::string>> slots = {
        {Slot::InputLatch, "InputLatch"}, {Slot::UiInput, "UiInput"},
        {Slot::Executor, "Executor"},     {Slot::Physics, "Physics"},
        {Slot::Navigation, "Navigation"}, {Slot::Tweens, "Tweens"},
        {Slot::Animators, "Animators"},   {Slot::Particles, "Particles"},
        {Slot::Paint, "Paint"},           {Slot::Draw, "Draw"},
        {Slot::Audio, "Audio"},           {Slot::StoreCommit, "StoreCommit"},
    };
    // Added last slot first, and the physics slot twice: the pair keeps the order it was added in.
    std::vector<int> ids;
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        std::string name = it->second;
        ids.push_back(Loop::AddHook(it->first, [this, name] { j.Add(name); }));
    }
    ids.push_back(Loop::AddHook(Slot::Physics, [this] { j.Add("Physics2"); }));
    NewGameObject("o")->AddComponent<UpdateRecorder>(&j);
    // A destroy asked for before the frame lands at its end, before the sound and the store.
    GameObject* doomed = NewGameObject("doomed");
    doomed->AddComponent<Recorder>(&j, "doomed");
    Loop::Frame(kDt);
    j.lines.clear();
    Destroy(doomed);

    Loop::Frame(kDt);
    for (int id : ids) Loop::RemoveHook(id);
    EXPECT_EQ(
        (std::vector<std::string>{"InputLatch", "UiInput", "Executor", "Physics", "Physics2", "Navigation", "Update",
                                  "doomed.Update", "Tweens", "Animators", "Particles", "LateUpdate", "Paint", "Draw",
                                  "doomed.OnDisable", "doomed.OnDestroy", "Audio", "StoreCommit"}),
        j.lines);
}

namespace {
// Journals its Start, Update and LateUpdate under its name; the first Update of "adder" adds a
// late-ordered component to its object.
template <int Order>
class Ordered : public Component {
public:
    static constexpr int kUpdateOrder = Order;
    Ordered(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
    void Start() override { j_->Add(id_ + ".Start"); }
    void Update() override {
        j_->Add(id_ + ".Update");
        if (id_ == "adder" && !added_) {
            added_ = true;
            gameObject()->AddComponent<Ordered<-5>>(j_, "added");
        }
    }
    void LateUpdate() override { j_->Add(id_ + ".Late"); }

private:
    Journal* j_;
    std::string id_;
    bool added_ = false;
};
}  // namespace

TEST_F(EngineTest, ComponentsRunByUpdateOrderThenByTheOrderTheyWereAdded) {
    NewGameObject("a")->AddComponent<Ordered<0>>(&j, "adder");
    auto* late = NewGameObject("b")->AddComponent<Ordered<UpdateOrder::Late>>(&j, "late");
    NewGameObject("c")->AddComponent<Ordered<UpdateOrder::Early>>(&j, "early");
    NewGameObject("d")->AddComponent<Ordered<0>>(&j, "plain");
    NewGameObject("e")->AddComponent<Ordered<UpdateOrder::Early>>(&j, "early2");
    EXPECT_EQ(UpdateOrder::Late, late->updateOrder());

    Loop::Frame(kDt);
    // The component added during the pass waits for the next frame, then takes its place.
    EXPECT_EQ((std::vector<std::string>{"early.Start", "early.Update", "early2.Start", "early2.Update", "adder.Start",
                                        "adder.Update", "plain.Start", "plain.Update", "late.Start", "late.Update",
                                        "early.Late", "early2.Late", "adder.Late", "plain.Late", "late.Late"}),
              j.lines);
    j.lines.clear();
    Loop::Frame(kDt);
    EXPECT_EQ((std::vector<std::string>{"early.Update", "early2.Update", "added.Start", "added.Update", "adder.Update",
                                        "plain.Update", "late.Update", "early.Late", "early2.Late", "added.Late",
                                        "adder.Late", "plain.Late", "late.Late"}),
              j.lines);
}
