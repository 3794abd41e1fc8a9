#pragma once
// The 2D drawing interface under the user interface (and the frame-statistics overlay).
// Everything is drawn in screen pixels with (0, 0) at the bottom-left, as pointer positions
// are, in call order (later calls cover earlier ones), over the finished 3D picture.
//
// The batch only records vertices on the CPU; the renderer draws it at the end of the frame.
// It merges as much as it can into few draw calls: consecutive draws share one call while they
// use at most four distinct textures (atlases), and solid rectangles join any call. Axis-aligned
// quads are clipped on the CPU, so a clip rectangle costs no extra call; only rotated quads and
// free triangles under a clip start a new call with a scissor rectangle.
//
// Using it: `RenderSystem::AddUiDrawer(fn)` registers `fn(UiBatch&)`, called once per drawn
// frame after the 3D scene; nothing is drawn in headless mode. Draws made while SetDepthTested
// is on go into the 3D picture instead, behind whatever is nearer. Tests may fill a UiBatch of their
// own and read back commands()/vertices().
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/math/rect.h"

namespace rs {

struct UiVertex {
    Vec2 position;   // screen pixels
    Vec2 uv;         // texture coordinates
    uint32_t color;  // RGBA8 (PackRGBA8), multiplied with the texture
    float slot;      // texture slot of its command 0..3, or -1 for a solid colour
    float depth = 0; // depth-tested draws only: the scene depth there (0 near .. 1 far)
};

struct UiCommand {
    static constexpr int kMaxTextures = 4;
    TexturePtr textures[kMaxTextures];
    int textureCount = 0;
    bool scissor = false;  // `clip` applies as a scissor rectangle
    bool depthTested = false;  // drawn into the 3D picture, hidden where the scene is nearer
    Rect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiBatch {
public:
    // Forgets everything recorded (the renderer calls it at the start of each frame).
    void Clear();

    // Restricts later draws to `r` intersected with the current clip, until the matching Pop.
    void PushClip(Rect r);
    void PopClip();
    bool clipped() const { return !clips_.empty(); }

    // Later draws lie in the 3D scene (labels and bars on world-space canvases): the renderer
    // draws them after the scene's see-through objects, before the 3D picture is finished, each
    // pixel only where the scene there is farther than the vertices' depth (which they do not
    // write), so walls hide them and they never cover the interface drawn over the picture.
    void SetDepthTested(bool on) { depthTested_ = on; }
    bool depthTested() const { return depthTested_; }

    // A solid rectangle.
    void DrawRect(Rect r, Color color);
    // The `uv` part of `texture` stretched over `r` (null texture: solid).
    void DrawTexture(Rect r, const TexturePtr& texture, Rect uv, Color color);
    // A sprite over `r`; nine-sliced when it has borders (`borderScale` scales the borders).
    void DrawSprite(Rect r, const Sprite& sprite, Color color, float borderScale = 1.0f);
    // A sprite cut to `amount` (0..1). Horizontal/Vertical fill from left/bottom, or from the
    // other end with `reverse`; Radial360 fills clockwise from the top (counter-clockwise with
    // `reverse`).
    void DrawSpriteFilled(Rect r, const Sprite& sprite, Color color, FillMethod method, float amount,
                          bool reverse = false);
    // A sprite rotated by `degrees` (counter-clockwise) about `pivot` (screen pixels).
    void DrawSpriteRotated(Rect r, const Sprite& sprite, Color color, float degrees, Vec2 pivot);
    // One glyph of a font atlas: the same as DrawTexture, named for what the text code does.
    void DrawGlyph(Rect r, const TexturePtr& atlas, Rect uv, Color color) { DrawTexture(r, atlas, uv, color); }
    // Free triangles (three indices each, into `vertices`); `slot` of the vertices is ignored,
    // a vertex with slot < 0 stays solid.
    void DrawTriangles(const UiVertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                       const TexturePtr& texture);
    // Built-in 8-pixel-high debug text (overlay, diagnostics), `scale` times larger. Returns the
    // width drawn in pixels.
    float DrawDebugText(Vec2 bottomLeft, std::string_view text, Color color, float scale = 2.0f);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiCommand>& commands() const { return commands_; }
    bool empty() const { return indices_.empty(); }

private:
    // The command the next draw goes into, for `texture` (null: solid) and scissoring; sets *slot.
    UiCommand& Target(const TexturePtr& texture, bool scissor, float* slot);
    void Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, uint32_t color, const TexturePtr& texture);
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiCommand> commands_;
    std::vector<Rect> clips_;
    bool depthTested_ = false;
};

}  // namespace rs
