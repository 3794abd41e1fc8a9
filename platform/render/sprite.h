#pragma once
// A sprite is a rectangle of a texture, usually of an atlas shared by many sprites, so that
// the UI can draw them all in one batch. Borders (in pixels) make it nine-sliced: the corners
// keep their size and the edges and centre stretch.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/rect.h"
#include "platform/render/texture.h"

namespace rs {

struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect uv{0, 0, 1, 1};    // texture coordinates of the rectangle (0..1, bottom-left origin)
    Vec2 size{0, 0};        // the rectangle in texture pixels (its natural size)
    Vec4 border{0, 0, 0, 0};  // nine-slice borders in pixels: left, bottom, right, top

    bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // The whole of `texture` as one sprite.
    static std::shared_ptr<Sprite> FromTexture(const TexturePtr& texture, std::string name = {});
};
using SpritePtr = std::shared_ptr<Sprite>;

// Collects images drawn by code and packs them into one texture. Add every image, then Build
// once; the sprites returned by Add are filled in by Build (until then they have no texture).
class TextureAtlas {
public:
    explicit TextureAtlas(std::string name = "atlas", int padding = 2);
    // Queues `image` (copied) and returns its sprite; `border` makes it nine-sliced.
    SpritePtr Add(const std::string& name, const Texture& image, Vec4 border = {});
    // Packs every queued image (tallest first, in rows), at most `maxSize` pixels wide.
    // False when they do not fit into maxSize x maxSize; the sprites then stay empty.
    // The sheet's pixels are the renderer's once it has drawn them (releasePixelsOnUpload).
    bool Build(int maxSize = 2048);
    // The sprite named `name`, or null.
    SpritePtr Find(const std::string& name) const;
    const TexturePtr& texture() const { return texture_; }

private:
    struct Entry {
        SpritePtr sprite;
        Texture image;
    };
    std::string name_;
    int padding_;
    std::vector<Entry> entries_;
    std::map<std::string, SpritePtr> byName_;
    TexturePtr texture_;
};

}  // namespace rs
