// How value animations run (tween.h lists the rules one line each):
//   - Every live animation advances once per frame at the loop's Slot::Tweens, by
//     Time::deltaTime, or by Time::unscaledDeltaTime after SetUpdate(true) (then it keeps
//     running at time scale 0). A new animation plays from the next tween pass: one made
//     in an Update advances in that same frame, one made in an animation callback in the next.
//   - An animation whose target (a game object, component or material) has been destroyed, or
//     is being destroyed this frame, ends quietly at its next step: it does not touch the target
//     and calls no OnComplete. A sequence ends quietly as a whole when a tween inside it does.
//   - Callbacks may kill any animation (their own too) and start new ones.
//   - Handles (Tween, Sequence) are cheap to copy and safe to keep after the animation ended:
//     they then read as inactive and every setter does nothing. Set an animation up right after
//     making it, before its first frame.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/component.h"
#include "platform/tween/tween_core.h"

namespace rs::detail {

// --- Core -----------------------------------------------------------------------------------

bool Core::Live() const {
    if (done()) return false;
    for (auto p = parent.lock(); p; p = p->parent.lock())
        if (p->done()) return false;
    return !nested || !parent.expired();
}

double Core::PlayLength() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return CycleLength() * std::max(loops, 1);
}

Core::Cycle Core::Split(double pos) const {
    double c = CycleLength();
    long long last = loops < 0 ? std::numeric_limits<long long>::max() : std::max(loops, 1) - 1;
    Cycle out{};
    if (c <= 0) {
        // Nothing to play: every loop is over at once (the value tween shows its end).
        out.index = loops < 0 ? 0 : last;
        out.local = 0;
    } else {
        double i = std::floor(pos / c);
        out.index = i >= static_cast<double>(last) ? last : static_cast<long long>(std::max(i, 0.0));
        out.local = std::clamp(pos - static_cast<double>(out.index) * c, 0.0, c);
    }
    out.backward = Backward(out.index);
    return out;
}

void Core::BindObject(Object* target) {
    if (!target) return;
    target_ = Ref<Object>(target);
    hasTarget_ = true;
    GameObject* owner = dynamic_cast<GameObject*>(target);
    if (!owner)
        if (auto* comp = dynamic_cast<Component*>(target)) owner = comp->gameObject();
    targetObject_ = Ref<GameObject>(owner);
    hasObject_ = owner != nullptr;
}

void Core::BindMaterial(const MaterialPtr& material) {
    material_ = material;
    materialKey_ = material.get();
}

bool Core::TargetAlive() const {
    if (hasTarget_ && !target_) return false;
    if (hasObject_) {
        GameObject* g = targetObject_.get();
        if (!g || g->destroying()) return false;
    }
    if (materialKey_ && material_.expired()) return false;
    return true;
}

bool Core::TargetIs(const Object* o) const {
    if (!o || !hasTarget_) return false;
    return target_.get() == o || (hasObject_ && targetObject_.get() == o);
}

bool Core::Goto(double e) {
    if (done()) return false;
    if (!TargetAlive()) {
        state = State::Lost;
        return false;
    }
    if (e < delay) {
        // Only a sequence playing back goes into a delay again.
        if (started) Rewind();
        return true;
    }
    if (!started) {
        started = true;
        Startup();
    }
    double play = PlayLength();
    double pos = e - delay;
    bool end = pos >= play - kEndSlack;
    if (end) pos = play;
    shownPos = pos;
    Render(pos);
    if (done()) return false;
    if (onUpdate) {
        onUpdate();
        if (done()) return false;
    }
    if (end && !atEnd) {
        atEnd = true;
        if (!nested) state = State::Complete;
        if (onComplete) onComplete();
    } else if (!end) {
        atEnd = false;
    }
    return !done();
}

void Core::Advance(double dt) {
    if (paused || done() || nested) return;
    elapsed += dt;
    Goto(elapsed);
}

void Core::KillNow(bool complete) {
    if (done() || completing) return;
    if (complete && TargetAlive()) {
        completing = true;
        // Endless loops end with the loop they are in.
        if (loops < 0) loops = started ? static_cast<int>(std::min<long long>(Split(shownPos).index + 1, 1 << 30)) : 1;
        Goto(TotalLength());
        completing = false;
    }
    if (!done()) state = State::Killed;
}

// --- The frame's list -----------------------------------------------------------------------

namespace {

struct Registry {
    std::vector<std::shared_ptr<Core>> list;
    bool installed = false;
};

Registry& R() {
    static Registry r;
    return r;
}

void UpdateAll() {
    auto& list = R().list;
    // Animations made by callbacks during this pass start in the next frame.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Core> c = list[i];  // kept alive even if a callback clears the list
        if (c->done() || c->nested) continue;
        c->Advance(c->realTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    std::erase_if(list, [](const std::shared_ptr<Core>& c) { return c->done() || c->nested; });
}

}  // namespace

void Install() {
    auto& r = R();
    if (r.installed) return;
    r.installed = true;
    Loop::AddHook(Slot::Tweens, UpdateAll);
    Loop::AddResetHook([] { R().list.clear(); });
}

void Register(const std::shared_ptr<Core>& core) {
    Install();
    R().list.push_back(core);
}

int KillWhere(const std::function<bool(const Core&)>& match, bool complete) {
    auto& list = R().list;
    size_t n = list.size();  // not the ones a completing animation starts
    int killed = 0;
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        std::shared_ptr<Core> c = list[i];
        if (c->done() || c->nested) continue;
        if (match(*c)) {
            c->KillNow(complete);
            ++killed;
        } else {
            killed += c->KillInside(match, complete);
        }
    }
    return killed;
}

int PlayingCount() {
    int n = 0;
    for (auto& c : R().list) n += !c->done() && !c->nested;
    return n;
}

}  // namespace rs::detail

// --- Handles --------------------------------------------------------------------------------

namespace rs {

bool AnimationHandle::IsActive() const {
    auto c = lock();
    return c && c->Live();
}
bool AnimationHandle::IsPlaying() const {
    auto c = lock();
    return c && c->Live() && !c->paused;
}
void AnimationHandle::Kill(bool complete) {
    if (auto c = lock()) c->KillNow(complete);
}
void AnimationHandle::Pause() {
    if (auto c = lock()) c->paused = true;
}
void AnimationHandle::Play() {
    if (auto c = lock()) c->paused = false;
}
float AnimationHandle::Elapsed() const {
    auto c = lock();
    return c ? static_cast<float>(c->elapsed) : 0.0f;
}

namespace {
// A sequence has laid its steps out already; changing a step's length would break it.
bool Adjustable(const std::shared_ptr<detail::Core>& c, const char* what) {
    if (!c || c->done()) return false;
    if (c->nested) {
        LogWarning(std::string("tween: ") + what + " ignored on a tween inside a sequence");
        return false;
    }
    return true;
}
float Sane(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }
}  // namespace

void AnimationHandle::setDelay(float seconds) {
    auto c = lock();
    if (Adjustable(c, "SetDelay")) c->delay = Sane(seconds);
}
void AnimationHandle::setLoops(int count, LoopType type) {
    auto c = lock();
    if (!Adjustable(c, "SetLoops")) return;
    c->loops = count < 0 ? -1 : std::max(count, 1);
    c->loopType = type;
}
void AnimationHandle::setUpdate(bool realTime) {
    if (auto c = lock()) c->realTime = realTime;
}
void AnimationHandle::setId(std::string id) {
    if (auto c = lock()) c->id = std::move(id);
}
void AnimationHandle::setTarget(Object* target) {
    if (auto c = lock()) c->BindObject(target);
}
void AnimationHandle::onComplete(std::function<void()> fn) {
    if (auto c = lock()) c->onComplete = std::move(fn);
}
void AnimationHandle::onUpdate(std::function<void()> fn) {
    if (auto c = lock()) c->onUpdate = std::move(fn);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto c = lock()) c->SetEase(ease);
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (auto c = lock()) c->SetRelative(relative);
    return *this;
}
float Tween::Duration() const {
    auto c = lock();
    return c ? static_cast<float>(c->CycleLength()) : 0.0f;
}

}  // namespace rs
