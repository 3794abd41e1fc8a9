/*
 * Plays keyframed or coded clips on an object's transforms and cross-fades between named states.
 * Once per frame the loop hook calls Evaluate on the enabled animators: transitions are tested,
 * clocks advance, the current clip fills a pose, and during a fade the previous clip fills a
 * second one; Apply then blends them into local transforms. Part paths become small program-wide
 * numbers, which index the poses' lookup tables and each animator's bound transforms. The rest
 * value of a property is captured just before its first write, so a fade can return a part to it.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/game_object.h"
#include "platform/object/transform.h"

namespace rs {

namespace {
std::vector<Animator*>& Animators() {
    static std::vector<Animator*> all;
    return all;
}
// Holds the first value before the first key and the last value after the last; no keys give zero.
// Between keys at 1 s and 3 s, t = 1.5 gives k = 0.5 / 2 = 0.25. The search takes the first later
// key, so keys must be in time order.
Vec3 SampleKeys(const std::vector<Keyframe>& keys, float t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float k = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return Lerp(keys[i - 1].value, keys[i].value, k);
        }
    return keys.back().value;
}
}  // namespace

namespace {
// Every part path named so far, by number; a deque keeps each name where it is as it grows.
struct PartNames {
    std::mutex mutex;
    std::deque<std::string> paths;
    std::map<std::string, int, std::less<>> numbers;
};
// Built on first use, so an AnimPart constant constructed during static initialization finds the
// table ready.
PartNames& Names() {
    static PartNames names;
    return names;
}
}  // namespace

int AnimPart::Number(std::string_view path) {
    PartNames& n = Names();
    std::lock_guard lock(n.mutex);
    // The transparent std::less<> lets a string_view be looked up without building a string.
    auto it = n.numbers.find(path);
    if (it != n.numbers.end()) return it->second;
    // The number is the path's index in the deque, so both containers must grow together under the
    // lock. Numbers are dense from 0 and never reused, which lets them index vectors.
    int number = static_cast<int>(n.paths.size());
    n.paths.emplace_back(path);
    n.numbers.emplace(std::string(path), number);
    return number;
}

const std::string& AnimPart::Path(int number) {
    PartNames& n = Names();
    std::lock_guard lock(n.mutex);
    // The reference outlives the lock because names are only appended and never altered. A number
    // that was never handed out makes at() throw.
    return n.paths.at(static_cast<size_t>(number));
}

void AnimationPose::Set(int part, AnimProperty property, Vec3 value, Quat rotation) {
    // Three slots per part: part 2's Scale is 2 * 3 + 2 = 8. New slots start at -1, meaning no
    // entry.
    size_t key = static_cast<size_t>(part) * 3 + static_cast<size_t>(property);
    if (key >= index_.size()) index_.resize(key + 1, -1);
    int& at = index_[key];
    if (at >= 0) {
        Entry& x = entries_[static_cast<size_t>(at)];
        x.value = value;
        x.rotation = rotation;
        return;
    }
    at = static_cast<int>(entries_.size());
    entries_.push_back({part, property, value, rotation});
}

void AnimationPose::SetEuler(AnimPart part, Vec3 degrees) {
    const size_t at = static_cast<size_t>(part.number());
    if (at >= turns_.size()) turns_.resize(at + 1);
    LastTurn& last = turns_[at];
    // The known flag keeps a fresh slot from passing for a stored turn. Comparing bits means 0 and
    // -0 count as different, which only costs a recomputation. Clear leaves this cache alone, so
    // it works across frames.
    if (!last.known || std::memcmp(&last.degrees, &degrees, sizeof degrees) != 0) {
        last.degrees = degrees;
        last.turn = Quat::Euler(degrees);
        last.known = true;
    }
    SetRotation(part, last.turn);
}

const AnimationPose::Entry* AnimationPose::Find(int part, AnimProperty property) const {
    size_t key = static_cast<size_t>(part) * 3 + static_cast<size_t>(property);
    if (part < 0 || key >= index_.size() || index_[key] < 0) return nullptr;
    return &entries_[static_cast<size_t>(index_[key])];
}

void AnimationPose::Clear() {
    // Resets only the slots in use, so the cost follows the entries and not the table size. It
    // must run before the entries go, since they name those slots.
    for (const Entry& e : entries_) index_[static_cast<size_t>(e.part) * 3 + static_cast<size_t>(e.property)] = -1;
    entries_.clear();
}

void AnimationClip::Sample(float time, AnimationPose& pose) const {
    float t = time;
    // With length 2, time 5 samples at 1 when looping and at 2 otherwise. Negative time in a
    // looping clip is held at 0.
    if (length > 0) t = loop ? std::fmod(std::max(0.0f, time), length) : std::min(time, length);
    for (const AnimationTrack& tr : tracks) {
        Vec3 v = SampleKeys(tr.keys, t);
        if (tr.property == AnimProperty::Rotation)
            pose.SetEuler(tr.path, v);
        else
            pose.Set(AnimPart::Number(tr.path), tr.property, v, {});
    }
    // Receives the unwrapped time, so coded motion can run past the clip's length. Running last,
    // it overwrites any track value for the same part and property.
    if (procedural) procedural(time, pose);
}

void Animator::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Loop::AddHook(Slot::Animators, [] {
        // A copy, in case an animator is enabled or disabled meanwhile; kept, so a frame allocates nothing.
        static std::vector<Animator*> all;
        all.assign(Animators().begin(), Animators().end());
        for (Animator* a : all) a->Evaluate(a->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    });
}

const std::vector<Animator*>& Animator::All() { return Animators(); }

void Animator::OnEnable() {
    Install();
    // A second entry would advance this animator twice per frame.
    if (std::find(Animators().begin(), Animators().end(), this) == Animators().end()) Animators().push_back(this);
}

void Animator::OnDisable() { std::erase(Animators(), this); }

void Animator::AddState(const std::string& name, AnimationClip clip) {
    states_[name] = std::move(clip);
    // The first state starts without a fade. Replacing the current state later keeps its clock
    // running.
    if (current_.empty()) {
        current_ = name;
        time_ = 0;
    }
}

void Animator::AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value,
                             float seconds) {
    transitions_.push_back({from, to, parameter, value, std::max(0.0f, seconds)});
}

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::CrossFade(const std::string& state, float seconds) {
    if (!states_.count(state)) {
        LogWarning("animator on " + name() + ": no state named \"" + state + "\"");
        return;
    }
    if (state == current_ && !inTransition()) return;  // already there: a fade to itself changes nothing
    // The outgoing state keeps its clock, so its clip plays on during the fade instead of
    // freezing.
    previous_ = current_;
    previousTime_ = time_;
    current_ = state;
    time_ = 0;
    fadeTime_ = 0;
    fadeLength_ = std::max(0.0f, seconds);
}

float Animator::normalizedTime() const {
    auto it = states_.find(current_);
    if (it == states_.end() || it->second.length <= 0) return 0;
    // Not wrapped: a looping clip of length 2 at time 5 reports 2.5.
    return time_ / it->second.length;
}

void Animator::CheckTransitions() {
    for (const Transition& t : transitions_) {
        // Parameters are tested every frame, not on change, so without this skip a held condition
        // would restart its own fade each frame. The first match in the order of adding wins.
        if (t.to == current_) continue;
        if (!t.from.empty() && t.from != current_) continue;
        if (GetBool(t.parameter) != t.value) continue;
        CrossFade(t.to, t.seconds);
        return;
    }
}

Transform* Animator::Part(int part) {
    if (static_cast<size_t>(part) >= bound_.size()) bound_.resize(static_cast<size_t>(part) + 1);
    Bound& b = bound_[static_cast<size_t>(part)];
    // The path search runs only when no live transform is bound; a part that was not found is
    // searched for again on the next call.
    if (Transform* t = b.transform.get()) return t;
    const std::string& path = AnimPart::Path(part);
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    b.transform = t;
    return t;
}

void Animator::Evaluate(float dt) {
    if (states_.empty()) return;
    // Runs before the clocks advance, so a state entered here already gets this frame's time.
    CheckTransitions();
    dt *= speed;
    time_ += dt;
    previousTime_ += dt;
    pose_.Clear();
    states_[current_].Sample(time_, pose_);
    const AnimationPose* from = nullptr;
    float weight = 1.0f;
    if (inTransition()) {
        // Sampled on the frame the fade ends too, so the parts only the old state moved are
        // put back at rest rather than left where the fade last had them.
        fadeTime_ += std::fabs(dt);
        // A 0.2 s fade that has run 0.05 s gives 0.25. The absolute step above lets a fade finish
        // even when speed is negative.
        weight = fadeLength_ > 0 ? Clamp01(fadeTime_ / fadeLength_) : 1.0f;
        auto it = states_.find(previous_);
        if (it != states_.end()) {
            fromPose_.Clear();
            it->second.Sample(previousTime_, fromPose_);
            from = &fromPose_;
        }
    }
    Apply(pose_, from, weight);
}

void Animator::Apply(const AnimationPose& target, const AnimationPose* from, float w) {
    // Every property either pose touches: blend from the old pose (or the rest value) to the new
    // one (or the rest value), so a part the new state leaves alone settles back where it was.
    auto blend = [&](const AnimationPose::Entry* a, const AnimationPose::Entry* b, const AnimationPose::Entry& key) {
        Transform* t = Part(key.part);
        if (!t) return;
        // Taken only after Part has run, since that call may resize bound_ and move its elements.
        Bound& bound = bound_[static_cast<size_t>(key.part)];
        const int p = static_cast<int>(key.property);
        // Must come before the first write, or the animated value would be recorded as rest. Each
        // property has its own capture because it may be first animated long after the others;
        // only the matching field of rest[p] is read.
        if (!bound.restKnown[p]) {
            bound.rest[p] = Rest{t->localPosition(), t->localScale(), t->localRotation()};
            bound.restKnown[p] = true;
        }
        const Rest& rest = bound.rest[p];
        switch (key.property) {
            case AnimProperty::Position:
                t->SetLocalPosition(Lerp(a ? a->value : rest.position, b ? b->value : rest.position, w));
                break;
            case AnimProperty::Scale:
                t->SetLocalScale(Lerp(a ? a->value : rest.scale, b ? b->value : rest.scale, w));
                break;
            case AnimProperty::Rotation:
                t->SetLocalRotation(Slerp(a ? a->rotation : rest.rotation, b ? b->rotation : rest.rotation, w));
                break;
        }
    };
    for (const auto& e : target.entries()) blend(from ? from->Find(e.part, e.property) : nullptr, &e, e);
    if (from)
        for (const auto& e : from->entries())
            if (!target.Find(e.part, e.property)) blend(&e, nullptr, e);
}

}  // namespace rs
