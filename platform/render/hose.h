#pragma once
// A hose: a chain of short tubes hanging between two points that move (a pump and its nozzle),
// laid out again whenever an end moves. Each tube's axis is its local Y, one metre long at scale 1.
#include <vector>

#include "platform/object/component.h"
#include "platform/object/transform_ref.h"

namespace rs {

class Hose : public Component {
public:
    TransformRef from;  // where the hose leaves its source
    TransformRef to;    // where it enters the far end
    std::vector<TransformRef> segments;
    float slack = 1.4f;  // metres of sag when the ends are close together

    void LateUpdate() override;

private:
    Vec3 lastFrom_{1e9f, 0, 0}, lastTo_{1e9f, 0, 0};
};

}  // namespace rs
