// Inside the shop: the till counter with the computer, and the places for three shelves.
#include "content/art.h"
#include "content/build.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"

namespace content {

void BuildShop(rs::Transform* house) {
    const Palette& a = Art();
    rs::Transform* h = house;
    Block("Counter", h, {8.5f, 0.5f, 10.5f}, {3.0f, 1.0f, 1.0f}, a.woodShelf, true, true);
    Block("CounterSide", h, {10.5f, 0.5f, 12.0f}, {1.0f, 1.0f, 2.2f}, a.woodShelf, true, true);
    Prop("Computer", h, Box({0.6f, 0.45f, 0.05f}), a.screenOn, {9.2f, 1.3f, 10.7f}, {0, 200, 0});
    Prop("ComputerBase", h, Box({0.2f, 0.1f, 0.2f}), a.metalDark, {9.2f, 1.03f, 10.7f});
    Prop("Till", h, Box({0.5f, 0.25f, 0.4f}), a.metalDark, {7.8f, 1.12f, 10.5f});
    for (int i = 0; i < 3; ++i)
        Prop("ShelfPlace", h, Box({3.0f, 0.01f, 1.0f}), a.laneYellow, {-5.5f + i * 3.6f, 0.06f, 15.8f});
}

}  // namespace content
