#pragma once
// The pump's hose: a chain of short tubes hanging between the pump and the nozzle, wherever
// the nozzle is (on its holder, in the player's hand, in a car).
#include <vector>

#include "platform/object/component.h"
#include "platform/object/transform_ref.h"

namespace content {

class Hose : public rs::Component {
public:
    rs::TransformRef from;  // where the hose leaves the pump
    rs::TransformRef to;    // where it enters the nozzle
    std::vector<rs::TransformRef> segments;
    float slack = 1.4f;  // metres of sag when the ends are close together

    void LateUpdate() override;

private:
    rs::Vec3 lastFrom_{1e9f, 0, 0}, lastTo_{1e9f, 0, 0};
};

// Builds the hose under `parent` with `count` tubes.
Hose* BuildHose(rs::Transform* parent, rs::Transform* from, rs::Transform* to, int count = 14);

}  // namespace content
