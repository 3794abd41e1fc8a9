/*
 * Draws the station interface's icons by code and packs them into one atlas. The first call of
 * StationInterfaceIcons runs Make and waits for it; later calls get the same set, which lives
 * until the program ends. Make starts a DrawLater job for nearly every picture, each with a
 * texture of its own, so the jobs share nothing. It then collects them in a fixed order, so the
 * atlas does not depend on which worker finishes first.
 */
#include "content/interface_icons.h"

#include <cmath>
#include <vector>

#include "content/icon_kit.h"
#include "platform/render/raster.h"

namespace content {
namespace {
using rs::Color;
using rs::Raster;
using rs::Texture;
using rs::Vec2;

InterfaceIcons Make() {
    // Every picture is drawn on a worker of its own, then added in a fixed order.
    auto tabDeselected = DrawLater(64, 64, [](Texture& t) {
        Raster r(t);
        r.FillRoundedRect({1, 1, 62, 62}, 20, Color(1, 1, 1, 0.18f));
        // The rim lies 2 pixels further in with a radius 2 smaller, so its corners curve about the
        // same centres as the fill's.
        r.StrokeRoundedRect({3, 3, 58, 58}, 18, 4, Color(1, 1, 1, 0.9f));
    });
    auto pointer = DrawLater(96, 128, [](Texture& t) {
        Raster r(t);
        // A fat arrow pointing down, outlined so it reads on any background.
        std::vector<Vec2> arrow = {{48, 6}, {90, 52}, {64, 52}, {64, 122}, {32, 122}, {32, 52}, {6, 52}};
        r.FillPolygon(arrow, Color::Hex(0x1d2630));
        // The yellow arrow goes on second and is 6 pixels narrower on each side of the shaft,
        // which leaves the dark one showing as the outline.
        std::vector<Vec2> inner = {{48, 18}, {78, 58}, {58, 58}, {58, 116}, {38, 116}, {38, 58}, {18, 58}};
        r.FillPolygon(inner, Color::Hex(0xffd23f));
    });
    auto gear = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        r.FillPolygon(StarPoints({48, 48}, 44, 34, 8), Color::White());
        r.FillCircle({48, 48}, 30, Color::White());
        // Shapes blend onto the texture, so a clear circle would not cut anything: the hole is
        // written pixel by pixel, after the fills. Distances are taken from pixel centres: on row
        // 48, pixel 61 is 13.5 across and is cleared, pixel 62 is 14.5 across and stays white.
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                float dx = static_cast<float>(x) + 0.5f - 48, dy = static_cast<float>(y) + 0.5f - 48;
                float d = std::sqrt(dx * dx + dy * dy);
                if (d < 14.0f) t.SetPixel(x, y, Color(1, 1, 1, 0));
            }
    });
    auto bank = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        r.FillPolygon({{48, 88}, {90, 66}, {6, 66}}, Color::White());
        for (int i = 0; i < 4; ++i) r.FillRect({14.0f + i * 20.0f, 22, 10, 38}, Color::White());
        r.FillRect({8, 8, 80, 10}, Color::White());
    });
    auto tick = DrawLater(96, 96, [](Texture& t) {
        Raster(t).Polyline({{16, 50}, {38, 26}, {80, 72}}, 12, Color::White());
    });
    auto bag = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        r.FillCircle({48, 40}, 34, Color::Hex(0x23272b));
        r.FillPolygon({{36, 70}, {60, 70}, {66, 88}, {30, 88}}, Color::Hex(0x23272b));
        r.Line({38, 80}, {58, 80}, 5, Color::Hex(0xf2a51c));
        r.FillCircle({36, 50}, 8, Color(1, 1, 1, 0.25f));
    });
    auto shelf = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        r.FillRect({10, 8, 8, 80}, Color::White());
        r.FillRect({78, 8, 8, 80}, Color::White());
        // Boards start at 14, 40 and 66 and are 6 thick; the goods start 7 above each board's
        // lower edge, so one clear pixel parts them from the board.
        for (int i = 0; i < 3; ++i) {
            r.FillRect({10, 14.0f + i * 26.0f, 76, 6}, Color::White());
            for (int j = 0; j < 3; ++j)
                r.FillRoundedRect({22.0f + j * 20.0f, 21.0f + i * 26.0f, 14, 16}, 3, Color(1, 1, 1, 0.75f));
        }
    });
    auto basket = DrawLater(96, 96, [](Texture& t) {
        Raster r(t);
        r.FillPolygon({{10, 62}, {86, 62}, {74, 14}, {22, 14}}, Color::White());
        r.Polyline({{28, 62}, {40, 86}, {56, 86}, {68, 62}}, 7, Color::White());
        for (int i = 0; i < 3; ++i)
            r.Line({32.0f + i * 16, 20}, {30.0f + i * 18, 56}, 4, Color(0.2f, 0.2f, 0.2f, 0.4f));
    });
    auto closeMark = DrawLater(64, 64, [](Texture& t) {
        Raster r(t);
        r.Line({16, 16}, {48, 48}, 9, Color::White());
        r.Line({16, 48}, {48, 16}, 9, Color::White());
    });
    // Four station logos: a drop, a star, a bolt, a sun.
    auto logos0 = DrawLater(128, 128, [](Texture& t) {
        Raster r(t);
        r.FillCircle({64, 64}, 62, Color::Hex(0x1f6fb2));
        r.FillCircle({64, 52}, 28, Color::White());
        // The triangle's base is 48 wide where the disc is nearly 54 wide, so its ends are hidden
        // in the disc and the two read as one drop.
        r.FillPolygon({{40, 60}, {88, 60}, {64, 104}}, Color::White());
    });
    auto logos1 = DrawLater(128, 128, [](Texture& t) {
        Raster r(t);
        r.FillCircle({64, 64}, 62, Color::Hex(0xd9473a));
        r.FillPolygon(StarPoints({64, 62}, 48, 20, 5), Color::Hex(0xffd23f));
    });
    auto logos2 = DrawLater(128, 128, [](Texture& t) {
        Raster r(t);
        r.FillCircle({64, 64}, 62, Color::Hex(0x2f9e52));
        r.FillPolygon({{72, 112}, {34, 60}, {60, 60}, {50, 16}, {94, 72}, {68, 72}}, Color::White());
    });
    auto logos3 = DrawLater(128, 128, [](Texture& t) {
        Raster r(t);
        r.FillCircle({64, 64}, 62, Color::Hex(0xf29f05));
        r.FillPolygon(StarPoints({64, 64}, 50, 36, 12), Color::Hex(0xfff1c2));
        // A disc in the badge's own orange covers the sun's middle, leaving a pale ring 6 pixels
        // wide between the rays and 20 at their tips.
        r.FillCircle({64, 64}, 30, Color::Hex(0xf29f05));
    });
    rs::TextureAtlas atlas("station-interface-icons");
    InterfaceIcons ic;
    ic.tabSelected = AddRoundedSquare(atlas, "tab-on", 20, 24);
    // get() waits for the worker and can be called once per future. The border of 24 is the one
    // tabSelected has, so both tab pictures stretch alike.
    ic.tabDeselected = atlas.Add("tab-off", tabDeselected.get(), {24, 24, 24, 24});
    ic.pointer = atlas.Add("pointer", pointer.get());
    ic.gear = atlas.Add("gear", gear.get());
    ic.bank = atlas.Add("bank", bank.get());
    ic.tick = atlas.Add("tick", tick.get());
    ic.bag = atlas.Add("bag", bag.get());
    ic.shelf = atlas.Add("shelf", shelf.get());
    ic.basket = atlas.Add("basket", basket.get());
    ic.close = atlas.Add("close", closeMark.get());
    ic.logos[0] = atlas.Add("logo-drop", logos0.get());
    ic.logos[1] = atlas.Add("logo-star", logos1.get());
    ic.logos[2] = atlas.Add("logo-bolt", logos2.get());
    ic.logos[3] = atlas.Add("logo-sun", logos3.get());
    atlas.Build(1024);
    return ic;
}

}  // namespace

const InterfaceIcons& StationInterfaceIcons() {
    static const InterfaceIcons icons = Make();
    return icons;
}

}  // namespace content
