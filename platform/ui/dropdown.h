#pragma once
// A drop-down list (month, day and year of birth). A click opens the list of options over
// everything else; a tap on an option selects it, closes the list and reports the new value if
// it changed; a press outside the list closes it and goes no further. Long lists scroll by
// dragging (a flick glides on and slows down; a press on a gliding list only stops it) and by
// the mouse wheel; a drag never selects. captionText shows the selected option.
//
// The open list always lies wholly on its canvas: below the control, or above it, or where
// neither side has room, over the control itself; its rows grow shorter (down to a finger's
// size) before the list would be taller than the canvas.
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
    float itemHeight = 64;     // a row's height when there is room
    float minItemHeight = 48;  // rows shrink to this to fit maxVisibleItems on the canvas
    int maxVisibleItems = 6;
    // With nothing chosen yet (option 0), the list opens with this option in its middle (the
    // year of birth opens at a typical adult's year rather than at this year); -1: at the top.
    int openAtOption = -1;
    int itemFontSize = 0;  // 0: the caption's size
    Color listColor{0.97f, 0.97f, 0.97f, 1};
    Color selectedItemColor{0.80f, 0.88f, 1.0f, 1};
    Color itemTextColor{0.12f, 0.12f, 0.12f, 1};
    Color scrollbarColor{0.55f, 0.58f, 0.62f, 0.8f};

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
    // The height of one row of the open list (itemHeight, or less when the canvas is short).
    float RowHeight() const;
    // Option `i`'s row after scrolling (it may lie outside the list), and the option at a
    // canvas point inside the list (-1 for none).
    Rect ItemRect(int i) const;
    int ItemAt(Vec2 canvasPoint) const;
    float scroll() const { return scroll_; }
    void SetScroll(float s);
    void ScrollBy(float d) { SetScroll(scroll_ + d); }
    // Scroll speed left from a flick (canvas units a second, positive towards later options).
    float glide() const { return glide_; }
    void Fling(float velocity) { glide_ = velocity; }
    // Moves a flicked list on by `dt` real seconds, slowing it down; stops at either end.
    void Glide(float dt);

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    float MaxScroll() const;
    int value_ = 0;
    bool expanded_ = false;
    float scroll_ = 0;
    float glide_ = 0;
};

}  // namespace rs
