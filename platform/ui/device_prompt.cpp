/*
 * Redraws a prompt's cap and label only when the last used device switches to or from the pad;
 * text, sprite or colour changes made in between wait for the next switch.
 */
#include "platform/ui/device_prompt.h"

#include "platform/input/input.h"
#include "platform/object/game_object.h"

namespace rs {

void DevicePrompt::Show() {
    int pad = Input::lastDevice == InputDevice::Pad ? 1 : 0;
    if (pad == pad_) return;
    pad_ = pad;
    Image* c = cap.get();
    Text* t = label.get();
    if (!c) return;
    bool shown = pad == 1 || !keyText.empty();
    c->gameObject()->SetActive(shown);
    if (!shown) return;
    c->sprite = pad ? padSprite : keySprite;
    c->color = pad ? padColor : keyColor;
    // Set both ways, because the two sprites may differ in slicing.
    if (c->sprite && c->sprite->sliced()) c->type = ImageType::Sliced;
    else c->type = ImageType::Simple;
    if (t) {
        t->SetText(pad ? padText : keyText);
        t->color = pad ? padInk : keyInk;
    }
}

}  // namespace rs
