#pragma once
// A perspective camera on a game object: looks along its transform's forward (+Z).
// Screen coordinates are pixels with (0, 0) at the bottom-left, as pointer positions are.
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"

namespace rs {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.0f;
    Color backgroundColor = Color::Hex(0x87b7e6);
    int depth = 0;  // the highest-depth enabled camera draws last (on top)

    // The enabled camera tagged "MainCamera" (or else the first enabled camera), or null.
    static Camera* main();
    // The same, searched now (main() answers from a once-per-frame cache).
    static Camera* FindMain();

    float aspect() const;
    Mat4 projectionMatrix() const;
    Mat4 worldToCameraMatrix() const;
    // x, y in pixels; z = distance in front of the camera along its forward (negative behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The point at screen (x, y) and distance z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;  // (0..1, 0..1)

    // Register and unregister the camera; a subclass that overrides them must call these.
    void OnEnable() override;
    void OnDisable() override;
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
};

}  // namespace rs
