/*
 * Keeps the selected index, the caption and the geometry of the open list consistent with the
 * options. A click toggles between Show and Hide, which also tell the UI service which drop-down
 * is expanded. Row positions, hit tests and the scroll limit are all derived from ListRect on each
 * call, so they follow changes to the layout or the options.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_service.h"

namespace rs {

void Dropdown::SetValue(int v) {
    int before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    // With no options the value rests at 0, which RefreshShownValue shows as an empty caption.
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* t = captionText.get();
    if (!t) return;
    bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
    t->SetText(valid ? options[static_cast<size_t>(value_)].text : std::string());
}

void Dropdown::Show() {
    if (expanded_ || !IsInteractable() || options.empty()) return;
    expanded_ = true;
    ui_detail::SetExpanded(this);
    // Scroll the selected option into view.
    Rect list = ListRect();
    // With 64-unit rows and a 384-unit list, option 9 ends at 640, so the scroll becomes 256.
    float top = static_cast<float>(value_) * itemHeight, bottom = top + itemHeight;
    scroll_ = 0;
    if (bottom > list.height) scroll_ = bottom - list.height;
    SetScroll(scroll_);
}

void Dropdown::Hide() {
    if (!expanded_) return;
    expanded_ = false;
    ui_detail::ClearExpanded(this);
}

Rect Dropdown::ListRect() const {
    RectTransform* rt = rectTransform();
    Rect own = rt ? rt->WorldRect() : Rect{};
    Canvas* c = rt ? rt->canvas() : nullptr;
    Rect area = c ? c->rect() : own;
    float rows = static_cast<float>(std::min<size_t>(options.size(), static_cast<size_t>(std::max(1, maxVisibleItems))));
    float want = std::max(1.0f, rows) * itemHeight;
    // Free room on each side, in canvas units with y up.
    float below = own.y - area.y, above = area.y + area.height - (own.y + own.height);
    bool down = below >= want || below >= above;
    // The list shrinks to the room on its side but keeps at least one row: wanting 384 with 200
    // free gives 200.
    float h = std::max(std::min(want, down ? below : above), std::min(want, itemHeight));
    return down ? Rect{own.x, own.y - h, own.width, h} : Rect{own.x, own.y + own.height, own.width, h};
}

float Dropdown::MaxScroll() const {
    return std::max(0.0f, static_cast<float>(options.size()) * itemHeight - ListRect().height);
}

void Dropdown::SetScroll(float s) { scroll_ = std::clamp(s, 0.0f, MaxScroll()); }

Rect Dropdown::ItemRect(int i) const {
    Rect l = ListRect();
    // Row 0 touches the list's top edge at scroll 0; scrolling moves the rows up.
    return {l.x, l.y + l.height - static_cast<float>(i + 1) * itemHeight + scroll_, l.width, itemHeight};
}

int Dropdown::ItemAt(Vec2 p) const {
    Rect l = ListRect();
    if (!l.Contains(p) || itemHeight <= 0) return -1;
    // Inverse of ItemRect: with 64-unit rows and scroll 64, a point 10 below the top gives 74 /
    // 64, so option 1.
    int i = static_cast<int>((l.y + l.height + scroll_ - p.y) / itemHeight);
    return i >= 0 && i < static_cast<int>(options.size()) ? i : -1;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

}  // namespace rs
