#pragma once
// Turns its object to face the main camera every frame (patience bars above cars).
#include "platform/object/camera.h"
#include "platform/object/component.h"

namespace content {

class Billboard : public rs::Component {
public:
    void LateUpdate() override {
        rs::Camera* cam = rs::Camera::main();
        if (!cam) return;
        // Face the same way as the camera, so the bar reads flat on the screen.
        transform()->SetRotation(cam->transform()->rotation());
    }
};

}  // namespace content
