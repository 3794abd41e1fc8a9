#pragma once
// The spray tools' pictures, drawn by code: one per kind and model, in full colour. The kind
// reads from the shape (a foam gun with its bottle and bubbles, a pressure gun with its lance and
// jet, a blower with its fan and the air it pushes) and the colour; better models grow bigger
// tanks, longer lances, wider nozzles and more of their spray, and carry as many dots as their
// model number under the picture.
#include "platform/render/sprite.h"

namespace content {

// The picture of model `number` (0..3) of kind `kind` (0 foam, 1 water, 2 dryer); out-of-range
// values are clamped.
const rs::SpritePtr& WashToolIcon(int kind, int number);
// The kind's picture without a model's dots (the fire button's, whichever model is in hand).
const rs::SpritePtr& WashToolKindIcon(int kind);

}  // namespace content
