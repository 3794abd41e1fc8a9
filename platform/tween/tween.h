#pragma once
// Value animations: a Tween blends one property of one target from the value it has when the
// tween starts (after its delay) to an end value over a duration; a Sequence plays tweens,
// pauses and calls one after another. Make them with the shortcuts in platform/tween/tweens.h:
//   Tweens::Rotate(door->transform(), {0, 140, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
// The rules, one line each (tween.cpp tells why):
//   clock      once a frame at Slot::Tweens, by Time::deltaTime (unscaled after SetUpdate(true))
//   first step from the next tween pass: made in an Update, that same frame; in a callback, the next one
//   lost       a destroyed target ends its animation quietly: target untouched, no OnComplete
//   callbacks  may kill any animation, their own too, and start new ones
//   handles    cheap to copy, safe after the end (inactive, setters do nothing); set up before the first frame
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/tween/ease.h"

namespace rs {

class Object;

// How a loop begins: Restart jumps back to the start value; Yoyo plays back from the end,
// so each loop is one way (two Yoyo loops go there and back, ending on the start value).
enum class LoopType { Restart, Yoyo };

namespace detail {
class Core;
struct TweenFactory;
}

// What every animation handle can do. Calls on an ended animation do nothing.
class AnimationHandle {
public:
    AnimationHandle() = default;

    // True until the animation completes or is killed (also while it waits out its delay).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Stops the animation where it is. With `complete` it first jumps to its end (the last
    // loop's end; for endless loops the end of the current loop) and calls OnComplete.
    void Kill(bool complete = false);
    // Holds or resumes the animation's clock.
    void Pause();
    void Play();
    // Seconds since the animation was made, delay included (sequences drive their own).
    float Elapsed() const;

protected:
    explicit AnimationHandle(const std::shared_ptr<detail::Core>& core) : core_(core) {}
    std::shared_ptr<detail::Core> lock() const { return core_.lock(); }
    void setDelay(float seconds);
    void setLoops(int count, LoopType type);
    void setUpdate(bool realTime);
    void setId(std::string id);
    void setTarget(Object* target);
    void onComplete(std::function<void()> fn);
    void onUpdate(std::function<void()> fn);

private:
    friend class Sequence;
    std::weak_ptr<detail::Core> core_;
};

// The setters shared by tweens and sequences; each returns the handle for chaining.
template <class Self>
class AnimationSetters : public AnimationHandle {
public:
    AnimationSetters() = default;
    // Waits `seconds` (on the animation's own clock) before starting.
    Self& SetDelay(float seconds) { setDelay(seconds); return self(); }
    // Plays `count` loops (−1: endless; 0 reads as 1) of the given type.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) { setLoops(count, type); return self(); }
    // True: advance by real (unscaled) time, so the animation runs at time scale 0.
    Self& SetUpdate(bool realTime) { setUpdate(realTime); return self(); }
    // Tags the animation so Tweens::Kill(id) finds it.
    Self& SetId(std::string id) { setId(std::move(id)); return self(); }
    // The object the animation belongs to: Tweens::Kill(object) finds it, and it ends quietly
    // once that object is destroyed (use it with Tweens::To on a component's property).
    Self& SetTarget(Object* target) { setTarget(target); return self(); }
    // Called once when the animation reaches its end (not when killed or its target is lost).
    Self& OnComplete(std::function<void()> fn) { onComplete(std::move(fn)); return self(); }
    // Called after every step that changed the animation's values.
    Self& OnUpdate(std::function<void()> fn) { onUpdate(std::move(fn)); return self(); }

protected:
    explicit AnimationSetters(std::shared_ptr<detail::Core> core) : AnimationHandle(std::move(core)) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public AnimationSetters<Tween> {
public:
    Tween() = default;
    // The curve from start to end value (default Ease::OutQuad).
    Tween& SetEase(Ease ease);
    // The end value is read as an offset from the start value (for rotations: a turn applied
    // after the start rotation).
    Tween& SetRelative(bool relative = true);
    // The seconds one loop takes.
    float Duration() const;

private:
    friend struct detail::TweenFactory;
    explicit Tween(std::shared_ptr<detail::Core> core) : AnimationSetters(std::move(core)) {}
};

// Steps on one timeline. Tweens handed to a sequence are played by it, on its clock (their own
// SetUpdate and Pause no longer count); set them up (ease, delay, loops) before adding them.
// Endless loops inside a sequence are played once. A step's start values are taken when the
// sequence reaches it. Steps can be added until the sequence starts. With loops, a Restart
// loop rewinds every step to its start values; a Yoyo loop plays the steps back in reverse
// order. Calls fire on forward passes only.
class Sequence : public AnimationSetters<Sequence> {
public:
    Sequence() = default;
    // Plays `step` after everything added so far.
    Sequence& Append(const AnimationHandle& step);
    // Plays `step` at the same time as the step added last.
    Sequence& Join(const AnimationHandle& step);
    // Plays `step` `atSeconds` after the sequence starts.
    Sequence& Insert(float atSeconds, const AnimationHandle& step);
    // A pause of `seconds` after everything added so far.
    Sequence& AppendInterval(float seconds);
    // Calls `fn` after everything added so far, or `atSeconds` after the start.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    // The seconds one loop of the sequence takes.
    float Duration() const;

private:
    friend struct detail::TweenFactory;
    explicit Sequence(std::shared_ptr<detail::Core> core) : AnimationSetters(std::move(core)) {}
    Sequence& add(double at, const AnimationHandle& step, const char* how);
};

}  // namespace rs
