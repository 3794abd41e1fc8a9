#pragma once
// What the UI draws in one frame, in screen pixels (bottom-left origin), bottom first: a list
// of textured quads and triangle runs, each with its colour and optional clip rectangle. It is
// plain data, built without GL (tests read it), and handed to the renderer's 2D batch by
// platform/ui/draw.
#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"

namespace rs {

class Canvas;
class Component;

struct UiDrawVertex {
    Vec2 position;
    Vec2 uv;
    float depth = 0;  // on a world-space canvas: the depth buffer's value there (0 near .. 1 far)
};

struct UiDrawItem {
    const Component* source = nullptr;  // the graphic or control that made it
    TexturePtr texture;                 // null: solid colour
    Color color;
    bool clipped = false;
    Rect clip;                          // screen pixels, when clipped
    bool isQuad = true;                 // an axis-aligned quad (rect, uv) ...
    Rect rect;
    Rect uv{0, 0, 1, 1};
    uint32_t firstVertex = 0;           // ... or triangles: vertexCount corners from here
    uint32_t vertexCount = 0;
    // From a world-space canvas: drawn into the 3D picture, hidden behind what is nearer.
    bool depthTested = false;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    std::vector<UiDrawVertex> vertices;
    void Clear() {
        items.clear();
        vertices.clear();
    }
};

// Puts one element's geometry, given in its own space, into a draw list.
class UiMeshBuilder {
public:
    explicit UiMeshBuilder(UiDrawList& out) : out_(out) {}

    // Own space to screen through an affine map (screen canvases) ...
    void SetTransform(const Affine2& toScreen);
    // ... or to canvas units and then through a world-space canvas and the main camera.
    void SetProjected(const Affine2& toCanvas, const Canvas* worldCanvas);
    void SetClip(bool clipped, Rect screenClip);
    void SetSource(const Component* c) { source_ = c; }
    // Screen pixels per unit of own space, vertically (text picks its glyph size from it).
    float PixelScale() const;

    // `local` stretched with the `uv` part of `texture` (null: solid).
    void Quad(Rect local, Rect uv, Color color, const TexturePtr& texture);
    // Triangles, three corners each, in own space.
    void Triangles(const UiDrawVertex* corners, size_t count, Color color, const TexturePtr& texture);

private:
    bool Map(Vec2 local, Vec2* screen, float* depth = nullptr) const;
    UiDrawItem Item(Color color, const TexturePtr& texture) const;
    UiDrawList& out_;
    Affine2 m_;
    const Canvas* world_ = nullptr;
    Mat4 worldToClip_;  // the main camera's, while world_ is set
    bool clipped_ = false;
    Rect clip_;
    const Component* source_ = nullptr;
};

}  // namespace rs
