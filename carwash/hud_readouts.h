#pragma once
// The car wash interface's small behaviours that the builders in content/carwash add: the shop's
// copy of the instruction banner, and the start button's offer. Both follow what several classes
// change (the banner is raised and dropped from the interface, the controller and the player; the
// offer waits on the car's layers, the controller's state and the wash's buttons), so they look
// each frame rather than being told.
#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace rs {
class GameObject;
class Text;
}  // namespace rs
class GameManager;

// The shop covers the whole screen, the instruction banner with it; during the guided first
// visit the banner is what says which tool to buy and select next. So the shop shows the
// banner's text along its own foot while the banner is up.
class ShopInstruction : public rs::Component {
public:
    rs::Ref<rs::GameObject> banner;  // the HUD's instruction panel
    rs::Ref<rs::Text> from;          // its text
    rs::Ref<rs::GameObject> box;     // the shop's copy
    rs::Ref<rs::Text> to;
    void LateUpdate() override;
};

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
