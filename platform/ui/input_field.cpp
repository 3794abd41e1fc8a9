/*
 * Edits one line of text. Typing, Backspace and SetText all go through SetTextWithoutNotify, which
 * limits the string, stores it and refreshes the label and placeholder; SetText then reports the
 * result. Focus is held both here and in ui_detail, so the two are changed together.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/loop/time.h"
#include "platform/ui/ui_service.h"
#include "platform/ui/utf8.h"

namespace rs {

std::string InputField::Limit(std::string s) const {
    s = SanitizeUtf8(s);
    if (characterLimit > 0) s = std::string(FirstCodepoints(s, static_cast<size_t>(characterLimit)));
    return s;
}

void InputField::SetText(std::string text) {
    // The stored text is compared, not the argument: with a limit of 5, adding "f" to "abcde" is
    // cut back to "abcde" and reports nothing.
    std::string before = text_;
    SetTextWithoutNotify(std::move(text));
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Limit(std::move(text));
    Refresh();
}

void InputField::AppendText(std::string_view utf8) {
    std::string add;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = DecodeUtf8(utf8, i);
        if (cp < 0x20 || cp == 0x7F) continue;  // one line: no breaks or control characters
        AppendUtf8(add, cp);
    }
    if (add.empty()) return;
    SetText(text_ + add);
}

void InputField::Backspace() {
    std::string t = text_;
    if (!PopBackCodepoint(t)) return;
    SetText(std::move(t));
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled()) return;
    ui_detail::SetFocus(this);
    focused_ = true;
    focusTime_ = Time::unscaledTime;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so a call from an onEndEdit listener returns at once instead of reporting
    // again.
    focused_ = false;
    ui_detail::ClearFocus(this);
    onEndEdit.Invoke(text_);
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    if (caretBlinkRate <= 0) return true;
    float period = 1.0f / caretBlinkRate;
    // At 0.85 blinks per second the period is about 1.18 s, and the caret shows for the first 0.59
    // s of it, starting at the moment of focus.
    return std::fmod(Time::unscaledTime - focusTime_, period) < period / 2;
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->SetText(text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace rs
