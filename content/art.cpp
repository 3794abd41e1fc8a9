/*
 * Builds the set of materials the scenes share, once, and hands out the same set from then on. The
 * first call to Art runs Make, which starts the noise tiles, then fills the palette from top to
 * bottom; a textured material waits there for its own tile, while a plain one needs only a colour
 * and a smoothness. Whether the tiles are drawn or plain is settled during that first call, so a
 * later change of PicturesDrawn leaves the palette as it is.
 */
#include "content/art.h"

#include <future>
#include <system_error>

#include "content/pictures.h"
#include "platform/render/texture.h"

namespace content {
namespace {

// Each call makes a new material, so setting blend or unlit on one palette entry afterwards leaves
// the others alone, even where two have the same colour.
rs::MaterialPtr Mat(const char* name, rs::Color c, float smooth = 0.2f) {
    auto m = std::make_shared<rs::Material>();
    m->name = name;
    m->color = c;
    m->smoothness = smooth;
    return m;
}

// A noise tile made on a worker thread of its own (here and now when no thread can be had); when
// pictures are not drawn, a plain tile of its base colour.
std::future<rs::TexturePtr> Noise(rs::NoiseStyle style, rs::Color base, uint32_t seed) {
    // Captured by value, since it runs after Noise has returned and may run on another thread.
    auto make = [=] { return rs::MakeNoiseTexture(style, 256, base, seed); };
    if (!PicturesDrawn())
        return std::async(std::launch::deferred, [base] {
            // Deferred work: no thread is started, and the tile is created inside get(), on the
            // thread that calls it.
            rs::TexturePtr plain = rs::Texture::Create(256, 256, base);
            plain->name = "noise";
            return plain;
        });
    try {
        // Throws std::system_error when no thread can be started. The task takes a copy of make,
        // so make is still whole for the deferred retry, which then draws the tile inside get().
        return std::async(std::launch::async, make);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, make);
    }
}

// The texture's tile size in metres rides along as "_Tile", for content::Tiled.
rs::MaterialPtr Textured(const char* name, std::future<rs::TexturePtr>& texture, float tileMetres) {
    // White, as the base colour is already in the tile.
    auto m = Mat(name, rs::Color::White());
    // Waits for the tile, or makes it here if it was deferred, and rethrows whatever the making
    // threw. get() empties the future, so a tile can feed one Textured call only.
    m->texture = texture.get();
    m->SetFloat("_Tile", tileMetres);
    return m;
}

Palette Make() {
    // The six noise tiles are most of the palette's cost: they are made side by side.
    std::future<rs::TexturePtr> tiles[] = {
        Noise(rs::NoiseStyle::Grass, rs::Color::Hex(0x6fae4f), 11),
        Noise(rs::NoiseStyle::Asphalt, rs::Color::Hex(0x4a4d52), 12),
        Noise(rs::NoiseStyle::Concrete, rs::Color::Hex(0xc9c4b8), 13),
        Noise(rs::NoiseStyle::Concrete, rs::Color::Hex(0xb5b0a6), 14),
        Noise(rs::NoiseStyle::Dirt, rs::Color::Hex(0x9c7b55), 15),
        Noise(rs::NoiseStyle::Concrete, rs::Color::Hex(0xe8e1d3), 16),
    };
    Palette p;
    // The indices follow the order of the array above: of its three Concrete tiles, 2 is the
    // concrete, 3 the sidewalk and 5 the floor.
    p.grass = Textured("grass", tiles[0], 5.0f);
    p.asphalt = Textured("asphalt", tiles[1], 4.0f);
    p.concrete = Textured("concrete", tiles[2], 3.0f);
    p.sidewalk = Textured("sidewalk", tiles[3], 1.5f);
    p.dirt = Textured("dirt", tiles[4], 2.0f);
    p.floorTile = Textured("floor", tiles[5], 1.0f);
    p.laneWhite = Mat("lane-white", rs::Color::Hex(0xf4f1e8));
    p.laneYellow = Mat("lane-yellow", rs::Color::Hex(0xf2c230));
    p.curb = Mat("curb", rs::Color::Hex(0xd8d3c8));
    p.wallCream = Mat("wall-cream", rs::Color::Hex(0xf1e3c6));
    p.wallTrim = Mat("wall-trim", rs::Color::Hex(0x2f6f8f));
    p.roofRed = Mat("roof-red", rs::Color::Hex(0xb4442f), 0.3f);
    p.roofDark = Mat("roof-dark", rs::Color::Hex(0x5b4a42));
    p.woodDoor = Mat("wood-door", rs::Color::Hex(0x8a5a35), 0.25f);
    p.woodShelf = Mat("wood-shelf", rs::Color::Hex(0xb88955), 0.2f);
    // Given as four floats for the alpha of 0.45, which goes with the transparent blend set next.
    p.glass = Mat("glass", rs::Color(0.55f, 0.75f, 0.85f, 0.45f), 0.9f);
    p.glass->blend = rs::BlendMode::Transparent;
    p.metalGrey = Mat("metal-grey", rs::Color::Hex(0x9aa3ab), 0.6f);
    p.metalDark = Mat("metal-dark", rs::Color::Hex(0x3c4248), 0.5f);
    p.steelBright = Mat("steel", rs::Color::Hex(0xd7dde2), 0.85f);
    p.rubber = Mat("rubber", rs::Color::Hex(0x1f2124), 0.1f);
    p.plasticRed = Mat("plastic-red", rs::Color::Hex(0xd8372b), 0.5f);
    p.plasticWhite = Mat("plastic-white", rs::Color::Hex(0xf5f5f2), 0.5f);
    p.plasticYellow = Mat("plastic-yellow", rs::Color::Hex(0xf6c02c), 0.5f);
    p.plasticGreen = Mat("plastic-green", rs::Color::Hex(0x3f9b4b), 0.5f);
    p.plasticBlue = Mat("plastic-blue", rs::Color::Hex(0x2f6fc4), 0.5f);
    p.canopyWhite = Mat("canopy-white", rs::Color::Hex(0xf7f7f4), 0.4f);
    p.canopyStripe = Mat("canopy-stripe", rs::Color::Hex(0xd8372b), 0.4f);
    p.signRed = Mat("sign-red", rs::Color::Hex(0xe2412f), 0.4f);
    p.signRed->SetColor("_EmissionColor", rs::Color(0.25f, 0.05f, 0.02f));
    p.screenOn = Mat("screen", rs::Color::Hex(0x79c6ff));
    p.screenOn->unlit = true;
    p.treeTrunk = Mat("trunk", rs::Color::Hex(0x7a5536));
    p.leafA = Mat("leaf-a", rs::Color::Hex(0x4f9a3e));
    p.leafB = Mat("leaf-b", rs::Color::Hex(0x3d8535));
    p.hedge = Mat("hedge", rs::Color::Hex(0x4a8f3a));
    p.paper = Mat("paper", rs::Color::Hex(0xf8f4e6));
    p.trashBrown = Mat("trash-brown", rs::Color::Hex(0x8d6b45));
    p.trashGrey = Mat("trash-grey", rs::Color::Hex(0x8f8f8a));
    p.bagBlack = Mat("bag", rs::Color::Hex(0x26282b), 0.7f);
    p.footprint = Mat("footprint", rs::Color(0.35f, 0.25f, 0.15f, 0.8f));
    p.footprint->blend = rs::BlendMode::Transparent;
    p.markerGlow = Mat("marker", rs::Color(1.0f, 0.85f, 0.2f, 0.55f));
    p.markerGlow->blend = rs::BlendMode::Transparent;
    p.markerGlow->unlit = true;
    // Stronger than the ring: seen thin and far against the sky.
    p.markerBeam = Mat("marker-beam", rs::Color(1.0f, 0.62f, 0.05f, 0.8f));
    p.markerBeam->blend = rs::BlendMode::Transparent;
    p.markerBeam->unlit = true;
    p.gateMetal = Mat("gate", rs::Color::Hex(0x2d5d3b), 0.4f);
    p.fence = Mat("fence", rs::Color::Hex(0xf0ece2));
    const unsigned paints[4] = {0x2f6fc4, 0xd8372b, 0xf2f0ea, 0x3f9b4b};
    // The order is blue, red, off-white, green. All four have the name "car-paint", so only the
    // index tells them apart.
    for (int i = 0; i < 4; ++i) p.carPaint[i] = Mat("car-paint", rs::Color::Hex(paints[i]), 0.75f);
    p.carGlass = Mat("car-glass", rs::Color::Hex(0x233544), 0.9f);
    p.tankerWhite = Mat("tanker", rs::Color::Hex(0xeeeeea), 0.6f);
    p.tankerChrome = Mat("chrome", rs::Color::Hex(0xc7ced4), 0.95f);
    p.headlight = Mat("headlight", rs::Color::Hex(0xfff6d5));
    p.headlight->unlit = true;
    p.taillight = Mat("taillight", rs::Color::Hex(0xc0201a));
    return p;
}

}  // namespace

const Palette& Art() {
    // Set up by the first caller, who bears the whole cost; other threads calling meanwhile wait
    // for it. The palette is const but the materials behind its pointers are not: a change made to
    // one through any scene shows in all that use it.
    static const Palette palette = Make();
    return palette;
}

}  // namespace content
