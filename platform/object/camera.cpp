/*
 * Keeps the list of enabled cameras, picks the main one from it, and converts between world space
 * and screen pixels. OnEnable and OnDisable maintain the list that FindMain scans, and main()
 * holds on to the result for a frame. The conversions share one model: an offset in the camera's
 * own space, scaled by the tangent of half the vertical field of view and, for x, by the aspect.
 */
#include "platform/object/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/object/world.h"

namespace rs {

Camera* Camera::main() {
    // Looked up once per frame: every billboard and pointer ray asks for it.
    static Ref<Camera> cached;
    static long long cachedFrame = -1;
    if (cachedFrame == Time::frameCount) {
        // The cached camera answers only while it lives and stays enabled; otherwise the search
        // runs again within the same frame. A tagged camera enabled later in the frame does not
        // displace a valid cached one until the next.
        Camera* c = cached.get();
        if (c && c->isActiveAndEnabled()) return c;
    }
    cachedFrame = Time::frameCount;
    cached = FindMain();
    return cached.get();
}

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}
const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Camera* Camera::FindMain() {
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    return ScreenSize::height > 0 ? static_cast<float>(ScreenSize::width) / static_cast<float>(ScreenSize::height)
                                  : 16.0f / 9.0f;
}

Mat4 Camera::projectionMatrix() const { return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane); }

Mat4 Camera::worldToCameraMatrix() const { return Mat4::View(transform()->position(), transform()->rotation()); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 local = transform()->rotation().Inverse() * (world - transform()->position());
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float z = local.z;
    // Keeps the division finite for points level with the camera; the returned z stays the true
    // depth. At 60 degrees t is about 0.577, so a point 10 ahead and 5.77 up gets ndcY 1, the top
    // edge.
    float zz = std::fabs(z) > 1e-6f ? z : 1e-6f;
    float ndcX = local.x / (zz * t * aspect());
    float ndcY = local.y / (zz * t);
    return {(ndcX * 0.5f + 0.5f) * ScreenSize::width, (ndcY * 0.5f + 0.5f) * ScreenSize::height, z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float ndcX = screen.x / ScreenSize::width * 2.0f - 1.0f;
    float ndcY = screen.y / ScreenSize::height * 2.0f - 1.0f;
    Vec3 local{ndcX * t * aspect() * screen.z, ndcY * t * screen.z, screen.z};
    return transform()->position() + transform()->rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // Any positive depth would give the same direction, since all points behind one pixel lie on
    // one line from the camera.
    Vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    Vec3 origin = transform()->position();
    Vec3 dir = (far - origin).Normalized();
    return {origin + dir * nearClipPlane, dir};
}

Ray Camera::ViewportPointToRay(Vec2 v) const {
    return ScreenPointToRay({v.x * ScreenSize::width, v.y * ScreenSize::height});
}

}  // namespace rs
