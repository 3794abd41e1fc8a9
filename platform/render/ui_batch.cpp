/*
 * Turns rectangles, sprites, free triangles and debug text into one vertex list, one index list
 * and a list of commands, each covering a run of those indices. Axis-aligned shapes go through
 * Quad, which trims them to the current clip itself; radial and rotated shapes go through
 * DrawTriangles, which leaves clipping to a scissor rectangle. Both ask Target for the command to
 * extend before they append anything, because a new command takes its first index from the current
 * length of the index list. The clip stack and the depth-test flag are shared state that shapes
 * the draws made after them.
 */
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace rs {

namespace {
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
Rect Overlap(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

// The clip stack and the depth-test flag go too, so an unmatched PushClip or a flag left on does
// not reach into the next recording.
void UiBatch::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clips_.clear();
    depthTested_ = false;
}

// Stores the intersection rather than r, so the top entry alone is the whole effective clip and a
// nested clip can only narrow its parent.
void UiBatch::PushClip(Rect r) { clips_.push_back(clips_.empty() ? r : Overlap(clips_.back(), r)); }

void UiBatch::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Only the last command is a candidate for joining, since adding to an earlier one would change
// what covers what. The reference points into commands_, so it holds only until another command is
// added.
UiCommand& UiBatch::Target(const TexturePtr& texture, bool scissor, float* slot) {
    Rect clip = scissor && !clips_.empty() ? clips_.back() : Rect{};
    bool fresh = commands_.empty();
    if (!fresh) {
        const UiCommand& c = commands_.back();
        // The clip matters only for scissored draws; the others carry an empty Rect.
        fresh = c.scissor != scissor || (scissor && !SameRect(c.clip, clip)) || c.depthTested != depthTested_;
    }
    // With A and B already in the command, a draw with C takes slot 2 and a later one with A gets
    // slot 0 again. Once four textures are held, a fifth opens a new command.
    if (!fresh && texture) {
        UiCommand& c = commands_.back();
        for (int i = 0; i < c.textureCount; ++i)
            if (c.textures[i] == texture) {
                *slot = static_cast<float>(i);
                return c;
            }
        if (c.textureCount < UiCommand::kMaxTextures) {
            c.textures[c.textureCount] = texture;
            *slot = static_cast<float>(c.textureCount++);
            return c;
        }
        fresh = true;
    }
    if (fresh) {
        UiCommand c;
        c.scissor = scissor;
        c.clip = clip;
        c.depthTested = depthTested_;
        // The coming draw's indices start here, so callers append theirs after this call and raise
        // indexCount themselves.
        c.firstIndex = static_cast<uint32_t>(indices_.size());
        commands_.push_back(c);
    }
    UiCommand& c = commands_.back();
    *slot = -1.0f;
    // A texture gets this far only with a new command, where it takes slot 0. Solid draws keep -1
    // and use up no slot.
    if (texture && c.textureCount == 0) {
        c.textures[0] = texture;
        c.textureCount = 1;
        *slot = 0.0f;
    }
    return c;
}

void UiBatch::Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, uint32_t color, const TexturePtr& texture) {
    // Besides skipping empty or inverted rectangles, this keeps the divisions in lerpU and lerpV
    // away from zero.
    if (p1.x <= p0.x || p1.y <= p0.y) return;
    if (!clips_.empty()) {
        // Cut the quad to the clip, moving its texture coordinates with the edges.
        const Rect& c = clips_.back();
        float cx0 = std::max(p0.x, c.x), cy0 = std::max(p0.y, c.y);
        float cx1 = std::min(p1.x, c.x + c.width), cy1 = std::min(p1.y, c.y + c.height);
        if (cx1 <= cx0 || cy1 <= cy0) return;
        // For a quad from x = 0 to 100 with u from 0 to 1, a clip starting at x = 25 moves the
        // left edge to u = 0.25, so the picture is cut and not squeezed.
        auto lerpU = [&](float x) { return uv0.x + (uv1.x - uv0.x) * (x - p0.x) / (p1.x - p0.x); };
        auto lerpV = [&](float y) { return uv0.y + (uv1.y - uv0.y) * (y - p0.y) / (p1.y - p0.y); };
        // Both corners are computed before p0 and p1 change, because the lambdas read them by
        // reference.
        Vec2 nuv0{lerpU(cx0), lerpV(cy0)}, nuv1{lerpU(cx1), lerpV(cy1)};
        p0 = {cx0, cy0};
        p1 = {cx1, cy1};
        uv0 = nuv0;
        uv1 = nuv1;
    }
    float slot;
    // The quad is already cut, so it asks for no scissor and can share a command with quads under
    // other clips.
    UiCommand& cmd = Target(texture, false, &slot);
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({p0, uv0, color, slot});
    vertices_.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, color, slot});
    vertices_.push_back({p1, uv1, color, slot});
    vertices_.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, color, slot});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
    cmd.indexCount += 6;
}

void UiBatch::DrawRect(Rect r, Color color) {
    Quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, PackRGBA8(color), nullptr);
}

void UiBatch::DrawTexture(Rect r, const TexturePtr& texture, Rect uv, Color color) {
    Quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {uv.x, uv.y}, {uv.x + uv.width, uv.y + uv.height},
         PackRGBA8(color), texture);
}

void UiBatch::DrawSprite(Rect r, const Sprite& s, Color color, float borderScale) {
    if (!s.sliced() || !s.texture || s.texture->empty()) {
        DrawTexture(r, s.texture, s.uv, color);
        return;
    }
    // Nine slices: the borders keep their size (scaled), shrinking together when r is too small.
    float tw = static_cast<float>(s.texture->width), th = static_cast<float>(s.texture->height);
    // The scaled borders set the size on screen; the texture coordinates below use the unscaled
    // ones, so borderScale stretches the same texels.
    float l = s.border.x * borderScale, b = s.border.y * borderScale, rt = s.border.z * borderScale,
          t = s.border.w * borderScale;
    // Borders of 30 and 10 in a width of 20 give k = 0.5 and become 15 and 5, which keeps the
    // inner edges from crossing.
    if (l + rt > r.width && l + rt > 0) {
        float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    float us[4] = {s.uv.x, s.uv.x + s.border.x / tw, s.uv.x + s.uv.width - s.border.z / tw, s.uv.x + s.uv.width};
    float vs[4] = {s.uv.y, s.uv.y + s.border.y / th, s.uv.y + s.uv.height - s.border.w / th, s.uv.y + s.uv.height};
    uint32_t c = PackRGBA8(color);
    // A row or column without extent, such as a missing border, is dropped by Quad, so fewer than
    // nine quads may be recorded.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c, s.texture);
}

void UiBatch::DrawSpriteFilled(Rect r, const Sprite& s, Color color, FillMethod method, float amount, bool reverse) {
    amount = Clamp01(amount);
    if (amount <= 0) return;
    Rect uv = s.uv;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        bool h = method == FillMethod::Horizontal;
        Rect dst = r, u = uv;
        if (h) {
            // The texture part shrinks with the rectangle. With x = 100, width 200, amount 0.25
            // and reverse, the drawn part is 50 wide at x = 250 and shows the last quarter of the
            // sprite.
            dst.width = r.width * amount;
            u.width = uv.width * amount;
            if (reverse) {
                dst.x = r.x + r.width - dst.width;
                u.x = uv.x + uv.width - u.width;
            }
        } else {
            dst.height = r.height * amount;
            u.height = uv.height * amount;
            if (reverse) {
                dst.y = r.y + r.height - dst.height;
                u.y = uv.y + uv.height - u.height;
            }
        }
        DrawTexture(dst, s.texture, u, color);
        return;
    }
    // Radial: a fan from the centre through the rectangle's edge, clockwise from twelve o'clock.
    Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    // Follows the ray at angle a from the centre until it meets the nearer side. The 1e9 stands
    // for a side the ray runs parallel to, so min picks the other; reverse mirrors x.
    auto edge = [&](float a) {
        Vec2 d{std::sin(a) * (reverse ? -1.0f : 1.0f), std::cos(a)};
        float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f;
        float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f;
        return c + d * std::min(tx, ty);
    };
    float end = amount * 2 * kPi;
    // Angle from straight up to the top-right corner. The fan needs a point at each corner it
    // passes, or a straight edge would cut that corner off; a square filled to 0.25 uses the
    // angles 0, 45 and 90 degrees, giving two triangles.
    float corner = std::atan2(hw, hh);
    std::vector<float> angles{0.0f};
    for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
        if (a < end) angles.push_back(a);
    angles.push_back(end);
    auto toUv = [&](Vec2 p) {
        return Vec2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
    };
    uint32_t col = PackRGBA8(color);
    // Any slot of 0 or more just marks the vertex as textured; DrawTriangles puts in the real one.
    std::vector<UiVertex> v{{c, toUv(c), col, 0}};
    std::vector<uint32_t> idx;
    for (float a : angles) {
        Vec2 p = edge(a);
        v.push_back({p, toUv(p), col, 0});
    }
    for (uint32_t i = 1; i + 1 < v.size(); ++i) {
        // Clockwise on screen with y up: keep a consistent order either way (no culling in 2D).
        idx.insert(idx.end(), {0u, i, i + 1});
    }
    DrawTriangles(v.data(), v.size(), idx.data(), idx.size(), s.texture);
}

void UiBatch::DrawSpriteRotated(Rect r, const Sprite& s, Color color, float degrees, Vec2 pivot) {
    // Only positions turn, while texture coordinates stay with their corners. At 90 degrees an
    // offset of (10, 0) from the pivot becomes (0, 10).
    float a = degrees * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    auto rot = [&](Vec2 p) {
        Vec2 d = p - pivot;
        return Vec2{pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
    };
    uint32_t col = PackRGBA8(color);
    const Rect& u = s.uv;
    UiVertex v[4] = {{rot({r.x, r.y}), {u.x, u.y}, col, 0},
                     {rot({r.x + r.width, r.y}), {u.x + u.width, u.y}, col, 0},
                     {rot({r.x + r.width, r.y + r.height}), {u.x + u.width, u.y + u.height}, col, 0},
                     {rot({r.x, r.y + r.height}), {u.x, u.y + u.height}, col, 0}};
    uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(v, 4, idx, 6, s.texture);
}

void UiBatch::DrawTriangles(const UiVertex* v, size_t n, const uint32_t* idx, size_t ni, const TexturePtr& texture) {
    if (!v || !idx || n == 0 || ni < 3) return;
    for (size_t i = 0; i < ni; ++i)
        if (idx[i] >= n) return;  // a bad index would read past the caller's vertices
    float slot;
    UiCommand& cmd = Target(texture, !clips_.empty(), &slot);
    auto base = static_cast<uint32_t>(vertices_.size());
    for (size_t i = 0; i < n; ++i) {
        UiVertex x = v[i];
        // A vertex may opt out of the texture with a negative slot, and without a texture the
        // whole draw is solid.
        x.slot = (x.slot < 0 || !texture) ? -1.0f : slot;
        vertices_.push_back(x);
    }
    // Leftover indices that make no full triangle are dropped: 8 become 6. The rest are shifted by
    // base, as the caller counts from its own first vertex.
    size_t whole = ni - ni % 3;
    for (size_t i = 0; i < whole; ++i) indices_.push_back(base + idx[i]);
    cmd.indexCount += static_cast<uint32_t>(whole);
}

float UiBatch::DrawDebugText(Vec2 bottomLeft, std::string_view text, Color color, float scale) {
    // stb_easy_font builds each letter from solid quads (y down from the first line's top).
    std::string s(text);
    // Kept between calls on each thread, so repeated text reuses its memory.
    static thread_local std::vector<char> buffer;
    buffer.resize(s.size() * 300 + 64);
    int lines = 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    int quads = stb_easy_font_print(0, 0, s.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    // One line at scale 2 gives 24 - 8 = 16 pixels above bottomLeft.y, the height of the 8-pixel
    // letters doubled. Each further line raises the top by 12 * scale.
    float top = bottomLeft.y + lines * 12.0f * scale - 4.0f * scale;
    uint32_t col = PackRGBA8(color);
    float width = 0;
    for (int q = 0; q < quads; ++q) {
        // A quad is four vertices of 16 bytes; the first and the third, at byte 32, are opposite
        // corners and describe the whole rectangle.
        const float* v0 = reinterpret_cast<const float*>(buffer.data() + q * 64);
        const float* v2 = reinterpret_cast<const float*>(buffer.data() + q * 64 + 32);
        float x0 = bottomLeft.x + v0[0] * scale, x1 = bottomLeft.x + v2[0] * scale;
        // Text y grows downwards and screen y upwards, hence the subtraction from top.
        float y0 = top - v2[1] * scale, y1 = top - v0[1] * scale;
        Quad({std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)}, {0, 0}, {1, 1}, col, nullptr);
        // Measured before clipping, so text hidden by a clip still counts.
        width = std::max(width, std::max(x0, x1) - bottomLeft.x);
    }
    return width;
}

}  // namespace rs
