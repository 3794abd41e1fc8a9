#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the loop.
//
//   Routine Car::Honk() {
//       co_await WaitForSeconds(40);        // scaled time: stands still at time scale 0
//       horn->Play();
//       co_await WaitForSecondsRealtime(1);  // real time
//       co_await NextFrame();
//       co_await WaitForEndOfFrame();        // after this frame's Updates, animations and draw
//       co_await WaitUntil([this] { return done; });
//       co_await OtherRoutine();             // runs a nested routine to its end
//   }
//   StartCoroutine(Honk());
//
// Rules that keep them safe: write a routine as a member function (not a capturing lambda) and
// take parameters by value; the frame is destroyed when its component is disabled, its object
// deactivated or destroyed, or StopCoroutine/StopAllCoroutines is called, so a routine never
// outlives its component. An exception escaping a routine is logged and ends that routine.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace rs {

class Component;

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitForEndOfFrame {};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

class Routine {
public:
    enum class Wait { None, Frame, Seconds, Realtime, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAtExact = 0.0;
        long long sinceFrame = 0;
        uint64_t sincePass = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;
        bool done = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
        ~promise_type();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(Routine&& nested);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    Handle h_;
};

// The scheduler behind Component::StartCoroutine; the loop drives it.
namespace routines {
// Resumes routines waiting for a frame, a time or a condition (once per frame, after Update).
void RunFramePass();
// Resumes routines waiting for the end of the frame.
void RunEndOfFramePass();
// Runs delayed calls that are due.
void RunInvokes();
// Number of live routines (tests and benchmarks).
size_t Count();
// Drops every routine and delayed call (world reset).
void Reset();
}  // namespace routines

}  // namespace rs
