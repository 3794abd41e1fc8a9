#pragma once
// A car of the car wash, on its root object. Its three modes (children 0 dirty, 1 foamed, 2 wet)
// each hold the same six parts in the order body, back-left, back-right, front-left,
// front-right wheel, glass. When the car starts, its paintables get the automatic seam fix and
// its parts get this car's clean values: the ratio each part's counter reaches once its layer is
// fully removed (the share of its texture outside the UV islands, measured from the meshes).
#include <array>
#include <vector>

#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/paint/paintable.h"
#include "platform/render/sprite.h"

class CarSystem : public rs::Component {
public:
    std::array<rs::Ref<rs::GameObject>, 3> carModes;     // dirty, foamed, wet
    std::vector<rs::Ref<rs::Paintable>> dirtPaintables;  // mode 0's six parts
    std::vector<rs::Ref<rs::Paintable>> foamPaintables;  // mode 1's
    std::vector<rs::Ref<rs::Paintable>> wetPaintables;   // mode 2's
    // Clean values (baseline ratios) of the parts of this car.
    float body = 0.478f;
    float bl = 0.478f, br = 0.478f, fl = 0.478f, fr = 0.478f;
    float glass = 0.478f;
    rs::SpritePtr washedSprite;  // the clean car, for the completion panel

    // Every paintable of the three lists takes the automatic seam-fixing mesh.
    void UseAutoSeamFix();
    // Child k of each mode gets clean value k (body, bl, br, fl, fr, glass) as its `min`.
    void SetCleanValue();

    void Start() override;
};
