// The frame runs its services by slot, whatever order they were installed in, with the
// components' Update and LateUpdate between the phases.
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
        {Slot::InputLatch, "InputLatch"}, {Slot::UiInput, "UiInput"},     {Slot::Executor, "Executor"},
        {Slot::Physics, "Physics"},       {Slot::Navigation, "Navigation"}, {Slot::Tweens, "Tweens"},
        {Slot::Animators, "Animators"},   {Slot::Particles, "Particles"},   {Slot::Paint, "Paint"},
        {Slot::Draw, "Draw"},
    };
    // Added last slot first, and the physics slot twice: the pair keeps the order it was added in.
    std::vector<int> ids;
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        std::string name = it->second;
        ids.push_back(Loop::AddHook(it->first, [this, name] { j.Add(name); }));
    }
    ids.push_back(Loop::AddHook(Slot::Physics, [this] { j.Add("Physics2"); }));
    NewGameObject("o")->AddComponent<UpdateRecorder>(&j);

    Loop::Frame(kDt);
    for (int id : ids) Loop::RemoveHook(id);
    EXPECT_EQ((std::vector<std::string>{"InputLatch", "UiInput", "Executor", "Physics", "Physics2", "Navigation",
                                        "Update", "Tweens", "Animators", "Particles", "LateUpdate", "Paint", "Draw"}),
              j.lines);
}
