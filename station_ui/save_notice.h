#pragma once
// Tells the player, once per run, when their saved game could not be read or cannot be saved:
// at start, or at the first write that fails. Sits on an always-active object and shows `box`
// (with the message in `label`) for nine seconds. A new game world (Loop::Reset) is a new run.
#include <string>

#include "platform/object/component.h"

namespace rs {
class PrefStore;
class Text;
}  // namespace rs

class SaveNotice : public rs::Component {
public:
    rs::Ref<rs::GameObject> box;
    rs::Ref<rs::Text> label;

    void Start() override;
    void Update() override;

private:
    void Check();
};

// What the notice has to tell about `store` now ("" when nothing).
std::string SaveNoticeMessage(const rs::PrefStore& store);
