#pragma once
// Side-view pictures of the wash cars, drawn by code: for the station's start-wash panel (dirty)
// and the car wash's completion panel (clean and shining).
#include <cstddef>

#include "platform/render/sprite.h"

namespace content {
rs::SpritePtr WashCarPicture(size_t carNo, bool dirty);
}
