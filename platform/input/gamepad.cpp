/*
 * Keeps the pad's stick and trigger levels and passes its buttons on as keys. Fed axis values wait
 * in one array until the Input phase copies them to a second, which the reads use, so a frame sees
 * one steady value. Buttons skip that store and go through Input's key queues with the pad as
 * their source. The stick reads pass through a dead zone and curve on each call.
 */
#include "platform/input/gamepad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/input/input.h"
#include "platform/input/input_internal.h"
#include "platform/loop/loop.h"

namespace rs {
namespace {

constexpr std::array<const char*, kPadButtonCount> kButtonNames = {
    "a",          "b",           "x",            "y",    "back",   "guide",  "start",  "leftstick",
    "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"};
constexpr std::array<const char*, kPadAxisCount> kAxisNames = {"leftx",  "lefty",       "rightx",
                                                               "righty", "lefttrigger", "righttrigger"};

struct PadState {
    std::array<float, kPadAxisCount> fed{};
    std::array<float, kPadAxisCount> latched{};
    int connected = 0;
};
PadState& P() {
    static PadState p;
    return p;
}

// Only `a` is lowered, so `b` must already be lower case: "DpUp" matches "dpup".
bool Lower(std::string_view a, const char* b) {
    std::string_view bv = b;
    if (a.size() != bv.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != bv[i]) return false;
    return true;
}

bool IsTrigger(PadAxis a) { return a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger; }

}  // namespace

namespace input_detail {
void LatchPad() { P().latched = P().fed; }
// Leaves `connected` alone: a loop reset does not unplug a pad.
void ResetPad() {
    P().fed = {};
    P().latched = {};
}
}  // namespace input_detail

void Gamepad::FeedButton(int index, bool down) {
    if (index < 0 || index >= kPadButtonCount) return;
    Input::FeedKey(ButtonKey(index), down, KeySource::Pad);
}

void Gamepad::FeedAxis(PadAxis axis, float value) {
    Input::Install();
    // std::clamp would let a NaN through, and it would then reach the walking axes.
    if (!std::isfinite(value)) return;
    int i = static_cast<int>(axis);
    if (i < 0 || i >= kPadAxisCount) return;
    value = std::clamp(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
    P().fed[static_cast<size_t>(i)] = value;
    // A stick axis must pass 0.4, twice the dead zone, so slight drift does not change lastDevice.
    if (std::fabs(value) > (IsTrigger(axis) ? 0.5f : kStickDeadZone + 0.2f)) Input::lastDevice = InputDevice::Pad;
}

void Gamepad::SetConnected(int count) {
    P().connected = std::max(0, count);
    if (P().connected > 0) return;
    // Releasing a key the pad does not hold queues nothing, so every button can be fed.
    for (int b = 0; b < kPadButtonCount; ++b) Input::FeedKey(ButtonKey(b), false, KeySource::Pad);
    P().fed = {};
}

int Gamepad::connected() { return P().connected; }

float Gamepad::Axis(PadAxis axis) {
    int i = static_cast<int>(axis);
    return i >= 0 && i < kPadAxisCount ? P().latched[static_cast<size_t>(i)] : 0.0f;
}

Vec2 Gamepad::Shape(Vec2 raw) {
    Vec2 v{raw.x, -raw.y};
    float len = v.Length();
    if (len <= kStickDeadZone) return {};
    // Raw (0, -0.6) has length 0.6, so t = 0.5 and the result is (0, 0.25). The return above also
    // keeps a zero length out of the division.
    float t = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone));
    return v * (t * t / len);
}

Vec2 Gamepad::LeftStick() { return Shape({Axis(PadAxis::LeftX), Axis(PadAxis::LeftY)}); }
Vec2 Gamepad::RightStick() { return Shape({Axis(PadAxis::RightX), Axis(PadAxis::RightY)}); }
bool Gamepad::TriggerHeld(PadAxis trigger) { return IsTrigger(trigger) && Axis(trigger) > 0.5f; }

std::optional<int> Gamepad::ButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kButtonNames.size(); ++i)
        if (Lower(name, kButtonNames[i])) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<PadAxis> Gamepad::AxisFromName(std::string_view name) {
    for (size_t i = 0; i < kAxisNames.size(); ++i)
        if (Lower(name, kAxisNames[i])) return static_cast<PadAxis>(i);
    return std::nullopt;
}

}  // namespace rs
