#pragma once
// Whether the pictures the game draws by code (icons, product pictures, the ground's noise
// tiles, and the shelves' rows of goods, which are only ever looked at) are wanted. A headless
// run never shows a pixel, so it makes them blank instead: the same sizes, atlases, sprites and
// materials, none of the drawing (most of a headless start-up). What the game reads back (the
// car wash's dirt and paint, every collider) is always made.
namespace content {
// Set by the host before anything is made; drawn unless told otherwise.
void SetPicturesDrawn(bool drawn);
bool PicturesDrawn();
}  // namespace content
