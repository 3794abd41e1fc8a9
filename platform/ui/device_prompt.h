#pragma once
// A button prompt that follows the device the player used last (Input::lastDevice): the key's
// cap for a keyboard, the pad's glyph once the pad was used. With no key text it shows only for
// the pad (the USE target, which a finger or F needs no cap for).
#include <string>

#include "platform/object/component.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rs {

class DevicePrompt : public Component {
public:
    Ref<Image> cap;
    Ref<Text> label;
    std::string keyText;  // empty: nothing shows without the pad
    SpritePtr keySprite;
    Color keyColor{1, 1, 1, 1}, keyInk{0, 0, 0, 1};
    std::string padText;
    SpritePtr padSprite;
    Color padColor{1, 1, 1, 1}, padInk{1, 1, 1, 1};

    bool showingPad() const { return pad_ == 1; }
    void Start() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
    int pad_ = -1;  // as last shown: -1 not yet, 0 keyboard, 1 pad
};

}  // namespace rs
