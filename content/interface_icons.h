#pragma once
// Pictures of the scenes' interfaces (the station computer, the guided play's panels, the
// settings, and the panel kit's close X and pointer), drawn by code into one atlas of their own.
#include <array>

#include "platform/render/sprite.h"

namespace content {

struct InterfaceIcons {
    rs::SpritePtr tabSelected;           // a filled tab, nine-sliced
    rs::SpritePtr tabDeselected;         // an outlined tab, nine-sliced
    rs::SpritePtr pointer;               // a pointing arrow (the guided play's hands), pointing down
    rs::SpritePtr gear;                  // the settings button
    rs::SpritePtr bank;                  // the loan button: a bank front
    rs::SpritePtr tick;                  // a check mark
    rs::SpritePtr bag;                   // a full waste bag
    rs::SpritePtr shelf;                 // a shop shelf (the decor tab)
    rs::SpritePtr basket;                // a shopping basket (the market tab)
    rs::SpritePtr close;                 // an X
    std::array<rs::SpritePtr, 4> logos;  // the station logos to choose from
};

const InterfaceIcons& StationInterfaceIcons();

}  // namespace content
