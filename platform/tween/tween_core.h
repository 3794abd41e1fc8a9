#pragma once
// Inside the value-animation package (not for callers): the animation cores that handles point
// to, and the frame's list of running animations. See tween.h for the rules they keep.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/render/material.h"
#include "platform/tween/tween.h"

namespace rs::detail {

// Float clocks drift by a few ulps; an animation this close to its end has reached it.
constexpr double kEndSlack = 1e-5;

class Core : public std::enable_shared_from_this<Core> {
public:
    enum class State { Playing, Complete, Killed, Lost };
    virtual ~Core() = default;

    // Set up before the start.
    double delay = 0;
    int loops = 1;  // −1: endless
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool paused = false;
    std::function<void()> onComplete, onUpdate;
    std::string id;

    // State.
    State state = State::Playing;
    bool started = false;  // start values captured
    bool atEnd = false;    // shown at its end (OnComplete fires when this turns on)
    bool completing = false;
    bool nested = false;   // played by a sequence
    std::weak_ptr<Core> parent;
    double elapsed = 0;    // own clock, delay included (top-level animations only)
    double shownPos = 0;   // the last position shown, delay excluded

    bool done() const { return state != State::Playing; }
    // Not done, and neither is any sequence playing it.
    bool Live() const;
    // Seconds one loop takes (delay excluded).
    virtual double CycleLength() const = 0;
    // Seconds all loops take; infinite for endless loops.
    double PlayLength() const;
    double TotalLength() const { return delay + PlayLength(); }

    // What the animation belongs to: Kill(target) finds it; once it is destroyed the animation
    // ends quietly. An object target's game object is kept too, so Kill(gameObject) also finds
    // animations of that object's components.
    void BindObject(Object* target);
    void BindMaterial(const MaterialPtr& material);
    bool TargetAlive() const;
    bool TargetIs(const Object* o) const;
    bool MaterialIs(const Material* m) const { return materialKey_ && materialKey_ == m; }

    // Shows the animation `e` seconds after it began (delay included): captures the start values
    // on first reaching the end of the delay, calls OnUpdate, and OnComplete on reaching the end.
    // Returns false once the animation has ended (killed, completed at top level, or lost).
    bool Goto(double e);
    // One frame of a top-level animation.
    void Advance(double dt);
    // Stops it; with `complete` it first runs to its end (see AnimationHandle::Kill).
    void KillNow(bool complete);
    // Kills the animations inside this one (sequences) that `match`; returns how many.
    virtual int KillInside(const std::function<bool(const Core&)>& /*match*/, bool /*complete*/) { return 0; }
    // Back to the values captured at the start (a sequence restarting its loop).
    virtual void Rewind() {}

    // Tween-only settings; sequences ignore them.
    virtual void SetEase(Ease) {}
    virtual void SetRelative(bool) {}

protected:
    virtual void Startup() {}
    // Shows position `pos` (0 … PlayLength()).
    virtual void Render(double pos) = 0;
    struct Cycle {
        long long index;
        double local;   // seconds into that loop
        bool backward;  // a Yoyo loop going back
    };
    Cycle Split(double pos) const;
    bool Backward(long long index) const { return loopType == LoopType::Yoyo && index % 2 == 1; }

private:
    Ref<Object> target_;
    Ref<GameObject> targetObject_;
    bool hasTarget_ = false;
    bool hasObject_ = false;
    std::weak_ptr<Material> material_;
    const Material* materialKey_ = nullptr;
};

// The blend between two values at eased progress `t` (which may overshoot 0..1). The ends are
// returned exactly, so an animation lands on its end value bit for bit.
template <class T>
T Blend(const T& a, const T& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}
template <>
inline Color Blend(const Color& a, const Color& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return Lerp(a, b, t);
}
// Rotations turn the shortest way.
template <>
inline Quat Blend(const Quat& a, const Quat& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return Slerp(a, b, t);
}
template <class T>
T Offset(const T& start, const T& by) {
    return start + by;
}
template <>
inline Quat Offset(const Quat& start, const Quat& by) {
    return (start * by).Normalized();
}

// One property of one target.
template <class T>
class ValueCore final : public Core {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    T endValue{};
    double duration = 0;
    Ease ease = Ease::OutQuad;
    bool relative = false;

    double CycleLength() const override { return duration; }
    void SetEase(Ease e) override { ease = e; }
    void SetRelative(bool r) override {
        if (!started) relative = r;
    }
    void Rewind() override {
        if (started) set(from_);
        atEnd = false;
    }

protected:
    void Startup() override {
        from_ = get();
        to_ = relative ? Offset(from_, endValue) : endValue;
    }
    void Render(double pos) override {
        Cycle c = Split(pos);
        float t = duration > 0 ? static_cast<float>(c.local / duration) : 1.0f;
        if (c.backward) t = 1.0f - t;
        set(Blend(from_, to_, Evaluate(ease, t)));
    }

private:
    T from_{}, to_{};
};

// A timeline of tweens, nested sequences and calls.
class SequenceCore final : public Core {
public:
    struct Step {
        double at = 0;
        std::shared_ptr<Core> anim;   // or
        std::function<void()> call;
        double lastE = -1;            // the step time last shown; -1: not since the last rewind
    };

    double CycleLength() const override { return length_; }
    // Adds `anim` at `at` seconds; false (with a logged reason) if it cannot be added.
    bool Add(double at, const std::shared_ptr<Core>& anim, const char* how);
    bool AddCall(double at, std::function<void()> fn);
    void AddInterval(double seconds);
    double length() const { return length_; }
    double lastStart() const { return lastStart_; }
    int KillInside(const std::function<bool(const Core&)>& match, bool complete) override;
    void Rewind() override;
    // Steps may be added until the sequence starts playing.
    bool open() const { return !started && !done(); }

protected:
    void Render(double pos) override;

private:
    void Insert(Step step);
    void RenderCycle(double local, bool backward);
    void PlayStep(Step& s, double local);
    std::vector<Step> steps_;  // by start time; equal times in the order added
    double length_ = 0;
    double lastStart_ = 0;
    long long cycle_ = 0;      // the loop shown last
    double cursor_ = -1;       // where the current forward loop was shown last (calls fire past it)
};

// Adds a new top-level animation to the frame's list; the first call installs the
// Animation-phase hook and the reset hook.
void Register(const std::shared_ptr<Core>& core);
// Adds the frame hook that advances every animation (Register does it too). Idempotent.
void Install();
// Kills the playing animations (and the animations inside sequences) that `match`, as they
// are when called; returns how many.
int KillWhere(const std::function<bool(const Core&)>& match, bool complete);
// Top-level animations still playing or waiting.
int PlayingCount();

// Makes handles (the handles' constructors are not for callers).
struct TweenFactory {
    static Tween MakeTween(const std::shared_ptr<Core>& c) { return Tween(c); }
    static Sequence MakeSequence(const std::shared_ptr<Core>& c) { return Sequence(c); }
};

}  // namespace rs::detail
