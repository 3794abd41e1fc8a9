#pragma once
// The interface's pictures, drawn by code into one atlas: rounded panels and buttons (nine-
// sliced, white so an Image colours them), round buttons, icons.
#include "platform/render/sprite.h"

namespace content {

struct Icons {
    rs::SpritePtr panel;    // rounded rectangle, nine-sliced
    rs::SpritePtr pill;     // fully rounded ends, nine-sliced
    rs::SpritePtr circle;   // filled disc
    rs::SpritePtr ring;     // a circle outline
    rs::SpritePtr coin;     // a gold coin with a dollar mark
    rs::SpritePtr fuel;     // a fuel drop
    rs::SpritePtr star;     // a five-point star
    rs::SpritePtr starEmpty;  // the same star, not yet given (grey with a rim)
    rs::SpritePtr starLarge;  // the star drawn at 512 pixels, for the level-up card
    rs::SpritePtr cross;    // a close mark
    rs::SpritePtr hand;     // a tap with ripples (the use button)
    rs::SpritePtr dial;     // the fuel gauge face
    rs::SpritePtr needle;   // a gauge needle pointing up from its pivot at the bottom
    rs::SpritePtr nozzle;   // the fill button's picture
    rs::SpritePtr arrowUp;  // the jump button
    rs::SpritePtr padButton;   // a gamepad's face button, a dark round cap (its letter goes on it)
    rs::SpritePtr padTrigger;  // a gamepad's trigger seen from behind, a cap rounded on top
};

const Icons& UiIcons();

}  // namespace content
