#pragma once
// A one-line text field (the station's name). A press on it focuses it; while focused it takes
// the text the host feeds through Ui::FeedText (SDL text-input events, so accents and the
// phone keyboard's characters arrive whole) and Ui::FeedKey; a press anywhere else, Enter or
// the field going inactive ends the editing and reports onEndEdit. The caret blinks in real
// time, so it blinks while the game is paused.
// characterLimit counts characters (code points), not bytes; 0 means no limit. Backspace
// removes the last character with all its bytes.
#include <string>
#include <string_view>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace rs {

class InputField : public Selectable {
public:
    Ref<Text> textComponent;  // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;
    float caretBlinkRate = 0.85f;  // blinks per second
    float caretWidth = 3.0f;       // canvas units
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    UiEvent<const std::string&> onValueChanged;  // after every change of the text
    UiEvent<const std::string&> onEndEdit;       // when editing ends

    const std::string& text() const { return text_; }
    // Replaces the text (cut to characterLimit; bad bytes become U+FFFD); reports a change.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typing into the field: printable characters are added up to characterLimit.
    void AppendText(std::string_view utf8);
    void Backspace();
    // While focused: the caret's blink phase.
    bool caretVisible() const;

    void OnPointerDown(const PointerEventData&) override { ActivateInputField(); }
    void OnEnable() override { Refresh(); }
    void OnDisable() override;

private:
    void Refresh();
    std::string Limit(std::string s) const;
    std::string text_;
    bool focused_ = false;
    float focusTime_ = 0;
};

}  // namespace rs
