#pragma once
// The car wash interface's small behaviour that the builders in content/carwash add: the start
// button's offer. It follows what several classes change (the car's layers, the controller's
// state and the wash's buttons), so it looks each frame rather than being told.
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace rs {
class GameObject;
}  // namespace rs
class GameManager;

// The start button: offered while a car stands in the bay and its wash has not begun, in the
// place of the tool button that the wash brings. A car comes into the bay with all three layers
// showing until the controller leaves only the dirty one (a second later); the offer waits for
// that, so that the button never starts a wash with the layers drawn over each other.
class StartCleaningOffer : public rs::Component {
public:
    rs::Ref<GameManager> gm;
    rs::Ref<rs::GameObject> washButtons;
    rs::Ref<rs::GameObject> button;
    void LateUpdate() override;
};
