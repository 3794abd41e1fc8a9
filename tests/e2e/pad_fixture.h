#pragma once
// Playing with the gamepad alone, through SDL's virtual joystick (the protocol's `pad`
// commands): the sticks aim and walk, the D-pad moves the focus ring to a control and south
// presses it, south uses what the player looks at, a trigger holds the fill button or SPRAY.
// Aiming is closed-loop, as a player's thumb is: the right stick is pushed toward the target
// every frame until the view is on it. Walks between places are teleports, as in the other
// end-to-end tests; one test walks with the stick.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/gamepads.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/gamepad.h"
#include "platform/loop/settings.h"
#include "platform/object/camera.h"
#include "platform/object/object_refs.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/ui/pad_focus.h"
#include "shop_fixture.h"

class PadE2E : public ShopE2E {
protected:
    void TearDown() override {
        app::Gamepads::Get().Close();
        ShopE2E::TearDown();
    }

    // A button pressed for two frames and let go.
    void Tap(const std::string& button) {
        Cmd("pad " + button + " down");
        Cmd("frames 2");
        Cmd("pad " + button + " up");
        Cmd("frames 2");
    }
    void Axis(const std::string& axis, double v) { Cmd("pad " + axis + " " + std::to_string(v)); }

    // The control the ring is on, from the `controls` probe (empty when the ring is hidden).
    std::string Focused(Json* controls = nullptr) {
        Json c = Cmd("controls");
        if (controls) *controls = c;
        for (auto& k : c["controls"].a)
            if (k["focused"].b) return k["path"].s;
        return {};
    }
    static bool Is(const std::string& path, const std::string& name) {
        return path == name || (path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                                path[path.size() - name.size() - 1] == '/');
    }

    // Moves the ring onto the control called `name` with the D-pad, a press at a time toward
    // it. Fails when the ring cannot get there.
    void FocusOn(const std::string& name) {
        std::string lastAt;
        for (int step = 0; step < 40; ++step) {
            Json c;
            std::string at = Focused(&c);
            if (!at.empty() && Is(at, name)) return;
            const Json* from = nullptr;
            const Json* to = nullptr;
            for (auto& k : c["controls"].a) {
                if (Is(k["path"].s, name) && k["reachable"].b) to = &k;
                if (!at.empty() && k["path"].s == at) from = &k;
            }
            ASSERT_NE(nullptr, to) << name << " is not on the screen to focus";
            if (!from) {
                Tap("dpdown");  // the first press shows the ring
                continue;
            }
            double dx = (*to)["screen"][0].n - (*from)["screen"][0].n;
            double dy = (*to)["screen"][1].n - (*from)["screen"][1].n;
            // Along the axis where it lies farther; when that press left the ring where it was (a
            // row may end), along the other one. A slider keeps left and right for itself.
            bool across = std::fabs(dx) > std::fabs(dy);
            if (at == lastAt) across = !across;
            if (at.size() > 6 && at.compare(at.size() - 6, 6, "Slider") == 0) across = false;  // it takes left and right
            lastAt = at;
            Tap(across ? (dx > 0 ? "dpright" : "dpleft") : (dy > 0 ? "dpup" : "dpdown"));
        }
        FAIL() << "the focus ring never reached " << name << " (it is on " << Focused() << ")";
    }
    // Focuses the control and presses south on it.
    void PressWithPad(const std::string& name) {
        FocusOn(name);
        if (::testing::Test::HasFatalFailure()) return;
        Tap("a");
    }

    // The use key: south, with the ring hidden (a nudge of the right stick hides it).
    void UseWithPad() {
        if (!Focused().empty()) {
            Axis("rightx", 0.25);  // inside the dead zone: the view stays
            Cmd("frames 1");
            Axis("rightx", 0);
            Cmd("frames 1");
        }
        Tap("a");
    }

    rs::FirstPersonController* Walker() {
        rs::GameObject* p = rs::FindWithTag("Player");
        return p ? p->GetComponent<rs::FirstPersonController>() : nullptr;
    }
    // Where the view is and how far off `point` it is: yaw and pitch errors in degrees.
    rs::Vec2 AimError(rs::Vec3 point) {
        rs::FirstPersonController* w = Walker();
        rs::Camera* cam = rs::Camera::main();
        rs::Vec3 eye = cam->transform()->position();
        rs::Vec3 d = point - eye;
        float yaw = std::atan2(d.x, d.z) * rs::kRad2Deg;
        // The view stops at the walker's pitch limit, as the aim command's does.
        float pitch = std::clamp(-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * rs::kRad2Deg, -w->pitchLimit,
                                 w->pitchLimit);
        float ey = std::remainder(yaw - w->yaw(), 360.0f);
        return {ey, pitch - w->pitch()};
    }
    // Pushes the right stick so this frame turns the view by the error, as far as a full tilt
    // turns in one frame.
    void StickToward(rs::Vec3 point) {
        rs::FirstPersonController* w = Walker();
        float perFrame = w->padLookSpeed / 60.0f;
        rs::Vec2 e = AimError(point);
        rs::Vec2 o{e.x / perFrame, -e.y / perFrame};  // stick up looks up (pitch down is positive)
        float len = o.Length();
        if (len > 1) o = o / len, len = 1;
        rs::Vec2 raw{};
        if (len > 1e-4f) {
            float tilt = rs::Gamepad::kStickDeadZone + (1 - rs::Gamepad::kStickDeadZone) * std::sqrt(len);
            raw = o * (tilt / len);
        }
        Axis("rightx", raw.x);
        Axis("righty", -raw.y);  // SDL's y points down
        Cmd("frames 1");
    }
    void StickRest() {
        Axis("rightx", 0);
        Axis("righty", 0);
        Cmd("frames 1");
    }
    rs::Vec3 CentreOf(const std::string& ref) {
        std::string why;
        rs::GameObject* g = rs::FindByReference(ref, why);
        EXPECT_NE(nullptr, g) << why;
        if (!g) return {};
        auto* c = g->GetComponent<rs::Collider>();
        return c ? c->bounds().center() : g->transform()->position();
    }
    // Turns the view onto the middle of `ref` with the right stick alone.
    void AimWithStick(const std::string& ref) {
        rs::Vec3 p = CentreOf(ref);
        for (int i = 0; i < 600; ++i) {
            rs::Vec2 e = AimError(p);
            if (std::fabs(e.x) < 0.3f && std::fabs(e.y) < 0.3f) break;
            StickToward(p);
        }
        StickRest();
        rs::Vec2 e = AimError(p);
        EXPECT_LT(std::fabs(e.x) + std::fabs(e.y), 1.0f) << "the stick did not bring the view onto " << ref;
    }
    // The left stick, pushed so that it moves by `o` of a full tilt this frame.
    void LeftStick(rs::Vec2 o) {
        float len = o.Length();
        if (len > 1) o = o / len, len = 1;
        rs::Vec2 raw{};
        if (len > 1e-4f) raw = o * ((rs::Gamepad::kStickDeadZone + (1 - rs::Gamepad::kStickDeadZone) * std::sqrt(len)) / len);
        Axis("leftx", raw.x);
        Axis("lefty", -raw.y);
        Cmd("frames 1");
    }
    // Where the game holds the view, the left stick moves the pad's pointer: onto `target`.
    void PointerTo(rs::Vec2 target) {
        const float perFrame = rs::PadFocus::kPointerSpeed * static_cast<float>(rs::ScreenSize::height) / 60.0f;
        for (int i = 0; i < 600; ++i) {
            ASSERT_TRUE(rs::PadFocus::pointerShown()) << "the pad's pointer is not in use";
            rs::Vec2 e = target - rs::PadFocus::pointerPosition();
            if (e.Length() < 2.0f) break;
            LeftStick(e / perFrame);
        }
        LeftStick({});
        EXPECT_LT((target - rs::PadFocus::pointerPosition()).Length(), 4.0f);
    }
    void UseOnWithPad(const std::string& ref) {
        AimWithStick(ref);
        UseWithPad();
    }
};
