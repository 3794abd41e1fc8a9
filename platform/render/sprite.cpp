/*
 * Builds sprites, either covering a whole texture or packed together into one shared sheet. Add
 * creates a sprite with its size and border and keeps the pixels for later; Build lays the images
 * out in rows, copies them into the sheet and then writes texture and uv into those same sprite
 * objects. Code that already holds a sprite pointer therefore sees it completed without another
 * lookup.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <cstring>

#include "platform/log/log.h"

namespace rs {

SpritePtr Sprite::FromTexture(const TexturePtr& texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->texture = texture;
    // A null texture leaves the size at 0 x 0.
    if (texture) s->size = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
    return s;
}

TextureAtlas::TextureAtlas(std::string name, int padding) : name_(std::move(name)), padding_(std::max(0, padding)) {}

SpritePtr TextureAtlas::Add(const std::string& name, const Texture& image, Vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->border = border;
    s->size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    entries_.push_back({s, image});
    // A repeated name makes Find return the newer sprite, while the older one stays in entries_
    // and is still packed.
    byName_[name] = s;
    return s;
}

SpritePtr TextureAtlas::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

bool TextureAtlas::Build(int maxSize) {
    std::vector<Entry*> order;
    for (auto& e : entries_) order.push_back(&e);
    // Stable, so images of equal height keep their Add order and the layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [](Entry* a, Entry* b) { return a->image.height > b->image.height; });
    // Shelf packing: rows of images, tallest first; positions include the padding around each.
    struct Place {
        Entry* e;
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, rowH = 0, usedW = 0;
    for (Entry* e : order) {
        if (e->image.empty()) continue;
        int w = e->image.width + 2 * padding_, h = e->image.height + 2 * padding_;
        if (w > maxSize) {
            LogError("atlas " + name_ + ": image " + e->sprite->name + " is wider than " + std::to_string(maxSize));
            return false;
        }
        // With maxSize 64 and padding 2, 28-pixel images take 32 each: two fill a row, the third
        // starts the next.
        if (x + w > maxSize) {
            y += rowH;
            x = 0;
            rowH = 0;
        }
        places.push_back({e, x, y});
        x += w;
        rowH = std::max(rowH, h);
        usedW = std::max(usedW, x);
    }
    int usedH = y + rowH;
    // Checked before any sprite is written, so a failed Build changes none of them.
    if (usedH > maxSize) {
        LogError("atlas " + name_ + ": images do not fit into " + std::to_string(maxSize) + " pixels");
        return false;
    }
    auto pow2 = [](int v) {
        int p = 1;
        while (p < v) p <<= 1;
        return p;
    };
    // Rounds each side up, e.g. 100 to 128; with nothing placed the sheet is 1 x 1.
    int W = pow2(std::max(usedW, 1)), H = pow2(std::max(usedH, 1));
    texture_ = Texture::Create(W, H, Color::Clear());
    texture_->name = name_;
    texture_->wrap = WrapMode::Clamp;
    texture_->filter = FilterMode::Bilinear;  // mipmaps would bleed neighbours into each other
    texture_->releasePixelsOnUpload = true;    // packed once: only the GPU needs the sheet
    for (const Place& p : places) {
        const Texture& img = p.e->image;
        if (img.pixels.size() < static_cast<size_t>(img.width) * img.height * 4) continue;
        int ox = p.x + padding_, oy = p.y + padding_;
        // The image plus its edge pixels repeated into the padding, so filtering at the sprite's
        // border never picks up a neighbour.
        for (int yy = -padding_; yy < img.height + padding_; ++yy)
            for (int xx = -padding_; xx < img.width + padding_; ++xx) {
                // For a width of 10 and padding 2, columns -2 and -1 read column 0, and 10 and 11
                // read column 9.
                int sx = std::clamp(xx, 0, img.width - 1), sy = std::clamp(yy, 0, img.height - 1);
                std::memcpy(&texture_->pixels[(static_cast<size_t>(oy + yy) * W + (ox + xx)) * 4],
                            &img.pixels[(static_cast<size_t>(sy) * img.width + sx) * 4], 4);
            }
        Sprite& s = *p.e->sprite;
        s.texture = texture_;
        // The rectangle leaves out the padding: a 28-pixel image placed at x 32 in a 64-pixel
        // sheet starts at 34/64 and spans 28/64.
        s.uv = {static_cast<float>(ox) / W, static_cast<float>(oy) / H, static_cast<float>(img.width) / W,
                static_cast<float>(img.height) / H};
    }
    texture_->Touch();
    return true;
}

}  // namespace rs
