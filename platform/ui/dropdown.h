#pragma once
// A drop-down list (month, day and year of birth). A click opens the list of options over
// everything else; a tap on an option selects it, closes the list and reports the new value if
// it changed; a press outside the list closes it and goes no further. Long lists scroll by
// dragging; a drag never selects. captionText shows the selected option.
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace rs {

class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };
    std::vector<OptionData> options;
    Ref<Text> captionText;
    UiEvent<int> onValueChanged;

    // The open list's look (canvas units).
    float itemHeight = 64;
    int maxVisibleItems = 6;
    int itemFontSize = 0;  // 0: the caption's size
    Color listColor{0.97f, 0.97f, 0.97f, 1};
    Color selectedItemColor{0.80f, 0.88f, 1.0f, 1};
    Color itemTextColor{0.12f, 0.12f, 0.12f, 1};

    int value() const { return value_; }
    // Selects option `v` (clamped into the options); reports it when it changed.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Writes the selected option's text into captionText.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool expanded() const { return expanded_; }
    // The open list in canvas units: below the control, or above it when there is more room.
    Rect ListRect() const;
    // Option `i`'s row after scrolling (it may lie outside the list), and the option at a
    // canvas point inside the list (-1 for none).
    Rect ItemRect(int i) const;
    int ItemAt(Vec2 canvasPoint) const;
    float scroll() const { return scroll_; }
    void SetScroll(float s);

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    float MaxScroll() const;
    int value_ = 0;
    bool expanded_ = false;
    float scroll_ = 0;
};

}  // namespace rs
