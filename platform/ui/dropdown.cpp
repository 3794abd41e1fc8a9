/*
 * Keeps a drop-down's selection and works out its open list's geometry afresh on each request;
 * only the scroll offset and glide speed are stored. Row height comes first, the list rectangle
 * builds on it, and the scroll range, row positions and hit tests build on both. Opening and
 * closing also tell the UI service which list is expanded.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_service.h"

namespace rs {

namespace {
constexpr float kListMargin = 16.0f;  // canvas units kept free between the list and the edge
constexpr float kGlideFriction = 3.5f;  // a flick's speed falls by e every 1/3.5 s
constexpr float kGlideStop = 20.0f;     // canvas units a second: slower than this is still
}  // namespace

void Dropdown::SetValue(int v) {
    // Compared after clamping: with three options and value 2, SetValue(9) stays at 2 and reports
    // nothing.
    int before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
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
    glide_ = 0;
    ui_detail::SetExpanded(this);
    // The chosen option (or, with none chosen, the one to open at) in the middle of the list.
    int centre = value_;
    if (value_ == 0 && openAtOption > 0 && openAtOption < static_cast<int>(options.size())) centre = openAtOption;
    float row = RowHeight();
    // Row 10 at height 64 has its middle at 672; a 384-high list scrolls to 480. SetScroll limits
    // this near either end.
    SetScroll((static_cast<float>(centre) + 0.5f) * row - ListRect().height / 2);
}

void Dropdown::Hide() {
    if (!expanded_) return;
    expanded_ = false;
    glide_ = 0;
    ui_detail::ClearExpanded(this);
}

namespace {
Rect CanvasArea(const Dropdown& d) {
    RectTransform* rt = d.rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    return c ? c->rect() : (rt ? rt->WorldRect() : Rect{});
}
// At least 1, so RowHeight never divides by zero.
float RowsShown(const Dropdown& d) {
    size_t rows = std::min<size_t>(d.options.size(), static_cast<size_t>(std::max(1, d.maxVisibleItems)));
    return static_cast<float>(std::max<size_t>(1, rows));
}
}  // namespace

float Dropdown::RowHeight() const {
    float room = CanvasArea(*this).height - 2 * kListMargin;
    float fit = room / RowsShown(*this);
    // With six rows of 64 and a minimum of 48, a canvas 330 high gives 298 / 6, about 49.7; one
    // 250 high would give 36.3, so 48 is used and ListRect cuts the list to 218.
    return std::max(std::min(itemHeight, fit), std::min(itemHeight, minItemHeight));
}

Rect Dropdown::ListRect() const {
    RectTransform* rt = rectTransform();
    Rect own = rt ? rt->WorldRect() : Rect{};
    Rect area = CanvasArea(*this);
    float bottom = area.y + kListMargin, top = area.y + area.height - kListMargin;
    float h = std::min(RowsShown(*this) * RowHeight(), std::max(RowHeight(), top - bottom));
    // y grows upwards, so below means a smaller y; it wins whenever the list fits there.
    if (own.y - bottom >= h) return {own.x, own.y - h, own.width, h};
    if (top - (own.y + own.height) >= h) return {own.x, own.y + own.height, own.width, h};
    // Neither side has room: over the control, as near its middle as the canvas allows.
    float y = own.y + own.height / 2 - h / 2;
    y = std::max(bottom, std::min(y, top - h));
    return {own.x, y, own.width, h};
}

float Dropdown::MaxScroll() const {
    // 31 rows of 64 in a 384-high list leave 1600 to scroll; zero when all rows fit.
    return std::max(0.0f, static_cast<float>(options.size()) * RowHeight() - ListRect().height);
}

void Dropdown::SetScroll(float s) { scroll_ = std::clamp(s, 0.0f, MaxScroll()); }

void Dropdown::Glide(float dt) {
    if (glide_ == 0 || dt <= 0) return;
    float before = scroll_;
    SetScroll(scroll_ + glide_ * dt);
    // Exponential decay depends on elapsed time, not on the number of frames: 1000 falls to about
    // 705 after 0.1 s.
    glide_ *= std::exp(-kGlideFriction * dt);
    // At an end the list stops rather than pressing on against it.
    if (std::fabs(glide_) < kGlideStop || scroll_ == before) glide_ = 0;
}

Rect Dropdown::ItemRect(int i) const {
    Rect l = ListRect();
    float row = RowHeight();
    // Option 0 sits at the top when unscrolled; scrolling lifts the rows.
    return {l.x, l.y + l.height - static_cast<float>(i + 1) * row + scroll_, l.width, row};
}

int Dropdown::ItemAt(Vec2 p) const {
    Rect l = ListRect();
    float row = RowHeight();
    if (!l.Contains(p) || row <= 0) return -1;
    // Inverse of ItemRect: with the list's top at 500, scroll 32 and row 64, a point at y 400 is
    // 132 down, so option 2.
    int i = static_cast<int>((l.y + l.height + scroll_ - p.y) / row);
    return i >= 0 && i < static_cast<int>(options.size()) ? i : -1;
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    // Closes first, so the UI service does not keep a disabled control as its open list.
    Hide();
    Selectable::OnDisable();
}

}  // namespace rs
