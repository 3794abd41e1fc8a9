#pragma once
// Turns its object to face the main camera every frame (bars and labels that float in the world).
#include "platform/object/camera.h"
#include "platform/object/component.h"

namespace rs {

class Billboard : public Component {
public:
    void LateUpdate() override {
        Camera* cam = Camera::main();
        if (!cam) return;
        // Face the same way as the camera, so the object reads flat on the screen.
        transform()->SetRotation(cam->transform()->rotation());
    }
};

}  // namespace rs
