/*
 * Turns an image's settings into quads or triangles for the mesh builder. PopulateMesh chooses
 * between a nine-slice, one whole quad, a cropped quad for straight fills, and a triangle fan for
 * radial ones. Partial fills take their texture coordinates from the full rectangle, so a
 * shrinking bar uncovers less of the picture instead of squeezing it. FillGeometry offers the same
 * fills as a plain triangle list and is what the radial case uses.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_mesh.h"

namespace rs {

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void Image::SetFillAmount(float amount) {
    // NaN is caught first because clamping by comparison cannot be relied on to remove it; the
    // stored amount thus stays within 0..1.
    fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

namespace {
Vec2 UvAt(const Rect& r, const Rect& uv, Vec2 p) {
    return {uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
}

// `r` is the piece to cover and `whole` the rectangle that `uv` spans; the two triangles share the
// diagonal from bottom left to top right.
void PushRect(std::vector<UiDrawVertex>& out, const Rect& r, const Rect& whole, const Rect& uv) {
    Vec2 p[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({p[i], UvAt(whole, uv, p[i])});
}

// The part of `r` a straight fill shows.
Rect StraightPart(const Rect& r, FillMethod method, int origin, float a) {
    // Origin 1 anchors the far edge; other values act as 0. For x = 10, width 200 and a = 0.25,
    // origin 1 gives x = 160 and width 50.
    if (method == FillMethod::Horizontal)
        return {origin == 1 ? r.x + r.width * (1 - a) : r.x, r.y, r.width * a, r.height};
    return {r.x, origin == 1 ? r.y + r.height * (1 - a) : r.y, r.width, r.height * a};
}

// Where the ray from the centre at `deg` leaves the rectangle.
Vec2 EdgePoint(Vec2 c, float hw, float hh, float deg) {
    float rad = deg * kDeg2Rad, dx = std::cos(rad), dy = std::sin(rad);
    // t is the distance to the nearer of the vertical and horizontal edges. An axis the ray barely
    // moves along is skipped, which avoids dividing by almost zero.
    float t = 1e30f;
    if (std::fabs(dx) > 1e-7f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-7f) t = std::min(t, hh / std::fabs(dy));
    return {c.x + dx * t, c.y + dy * t};
}
}  // namespace

std::vector<UiDrawVertex> FillGeometry(const Rect& r, const Rect& uv, FillMethod method, int origin, bool clockwise,
                                       float amount) {
    std::vector<UiDrawVertex> out;
    float a = std::isnan(amount) ? 0.0f : Clamp01(amount);
    // Leaving on an empty rectangle also keeps UvAt from dividing by zero.
    if (a <= 0 || r.width <= 0 || r.height <= 0) return out;
    if (a >= 1) {
        PushRect(out, r, r, uv);
        return out;
    }
    if (method != FillMethod::Radial360) {
        PushRect(out, StraightPart(r, method, origin, a), r, uv);
        return out;
    }
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kStart[std::clamp(origin, 0, 3)];
    // Angles grow counter-clockwise from the right, so a clockwise sweep runs negative.
    float sign = clockwise ? -1.0f : 1.0f;
    float sweep = a * 360.0f;
    Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    float hw = r.width / 2, hh = r.height / 2;
    // Angle of the top right corner seen from the centre, 45 degrees for a square; symmetry gives
    // the other three.
    float k = std::atan2(hh, hw) * kRad2Deg;
    // Corners on the way, by how far along the sweep they come.
    std::vector<std::pair<float, Vec2>> corners;
    for (auto [deg, p] : {std::pair{k, Vec2{r.x + r.width, r.y + r.height}}, std::pair{180 - k, Vec2{r.x, r.y + r.height}},
                          std::pair{-180 + k, Vec2{r.x, r.y}}, std::pair{-k, Vec2{r.x + r.width, r.y}}}) {
        // Degrees travelled from the start to this corner, wrapped into 0..360. On a square filled
        // clockwise from the top, the top right corner comes at 45 and the top left at 315, so a
        // quarter fill (sweep 90) keeps only the first.
        float along = std::fmod(sign * (deg - start), 360.0f);
        if (along < 0) along += 360.0f;
        // Corners practically at either end of the sweep are left out, as they would add slivers
        // with no area.
        if (along > 1e-4f && along < sweep - 1e-4f) corners.push_back({along, p});
    }
    std::sort(corners.begin(), corners.end(), [](auto& x, auto& y) { return x.first < y.first; });
    std::vector<Vec2> rim;
    rim.push_back(EdgePoint(c, hw, hh, start));
    for (auto& cp : corners) rim.push_back(cp.second);
    rim.push_back(EdgePoint(c, hw, hh, start + sign * sweep));
    // A fan around the centre: each neighbouring pair of rim points makes one triangle, so that
    // quarter fill yields two.
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        out.push_back({c, UvAt(r, uv, c)});
        out.push_back({rim[i], UvAt(r, uv, rim[i])});
        out.push_back({rim[i + 1], UvAt(r, uv, rim[i + 1])});
    }
    return out;
}

namespace {
Rect FitAspect(const Rect& r, Vec2 size) {
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    // The smaller ratio fits both ways: a 50x50 sprite in a 200x100 rectangle scales by 2 and is
    // centred with 50 spare on each side.
    float s = std::min(r.width / size.x, r.height / size.y);
    float w = size.x * s, h = size.y * s;
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

void NineSlice(UiMeshBuilder& mesh, const Rect& r, const Sprite& s, Color color) {
    float l = s.border.x, b = s.border.y, rt = s.border.z, t = s.border.w;
    // Borders shrink together when the rectangle is smaller than they are.
    if (l + rt > r.width && l + rt > 0) {
        // Borders of 30 and 10 in a width of 20 scale by 0.5 to 15 and 5, leaving the middle
        // column with no width.
        float k = r.width / (l + rt);
        l *= k, rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k, t *= k;
    }
    float sx = s.size.x > 0 ? s.size.x : 1, sy = s.size.y > 0 ? s.size.y : 1;
    float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // Texture cuts use the unshrunk borders, so a narrow rectangle scales the corners down instead
    // of cropping them.
    float us[4] = {s.uv.x, s.uv.x + s.border.x / sx * s.uv.width, s.uv.x + s.uv.width - s.border.z / sx * s.uv.width,
                   s.uv.x + s.uv.width};
    float vs[4] = {s.uv.y, s.uv.y + s.border.y / sy * s.uv.height, s.uv.y + s.uv.height - s.border.w / sy * s.uv.height,
                   s.uv.y + s.uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            mesh.Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                      {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color, s.texture);
}
}  // namespace

void Image::PopulateMesh(UiMeshBuilder& mesh, const Rect& rect) {
    Color c = drawColor();
    Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
    TexturePtr tex = sprite ? sprite->texture : nullptr;
    // A Sliced image whose sprite is missing or not sliced falls through and is drawn as one plain
    // quad.
    if (type == ImageType::Sliced && sprite && sprite->sliced()) {
        NineSlice(mesh, rect, *sprite, c);
        return;
    }
    Rect r = preserveAspect && sprite ? FitAspect(rect, sprite->size) : rect;
    if (type != ImageType::Filled || fillAmount_ >= 1) {
        mesh.Quad(r, uv, c, tex);
    } else if (fillMethod != FillMethod::Radial360) {
        if (fillAmount_ <= 0) return;
        Rect part = StraightPart(r, fillMethod, fillOrigin, fillAmount_);
        // Mapping two opposite corners is enough, because the texture coordinates run linearly
        // across the rectangle.
        Vec2 a = UvAt(r, uv, {part.x, part.y}), b = UvAt(r, uv, {part.x + part.width, part.y + part.height});
        mesh.Quad(part, {a.x, a.y, b.x - a.x, b.y - a.y}, c, tex);
    } else {
        std::vector<UiDrawVertex> tris = FillGeometry(r, uv, fillMethod, fillOrigin, fillClockwise, fillAmount_);
        mesh.Triangles(tris.data(), tris.size(), c, tex);
    }
}

}  // namespace rs
