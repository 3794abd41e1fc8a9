#pragma once
// A small state machine that moves parts of an object: named states, each playing a clip
// (keyframed positions, rotations and scales of the object or its named children, or a motion
// worked out by code), bool parameters, and transitions that a parameter value triggers.
// Changing state cross-fades: for the fade's length the two states' poses are blended.
//
// Evaluated in the Animation phase (scaled time unless useUnscaledTime); the hook installs
// itself when the first animator is enabled. The state name changes at once when a cross-fade
// starts (currentStateName() and IsName() report the state being faded to).
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"

namespace rs {

class Transform;

enum class AnimProperty { Position, Rotation, Scale };  // local to the parent

// The local pose a state asks for: values by (child path, property). Path "" is the animator's
// own object; "Arm/Hand" is a descendant (Transform::Find).
class AnimationPose {
public:
    struct Entry {
        std::string path;
        AnimProperty property;
        Vec3 value;     // position or scale
        Quat rotation;  // rotation
    };
    void SetPosition(const std::string& path, Vec3 p) { Set({path, AnimProperty::Position, p, {}}); }
    void SetRotation(const std::string& path, Quat q) { Set({path, AnimProperty::Rotation, {}, q}); }
    void SetEuler(const std::string& path, Vec3 degrees) { SetRotation(path, Quat::Euler(degrees)); }
    void SetScale(const std::string& path, Vec3 s) { Set({path, AnimProperty::Scale, s, {}}); }
    void Set(const Entry& e);
    const Entry* Find(const std::string& path, AnimProperty property) const;
    const std::vector<Entry>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

struct Keyframe {
    float time;
    Vec3 value;  // position, Euler degrees or scale
};

// One animated property of one part, linear between keys.
struct AnimationTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<Keyframe> keys;  // in time order
};

struct AnimationClip {
    float length = 1.0f;  // seconds; time wraps at the end when looping
    bool loop = true;
    std::vector<AnimationTrack> tracks;
    // Motion by code, called after the tracks with the state's time (seconds).
    std::function<void(float time, AnimationPose& pose)> procedural;

    // Fills `pose` at `time`.
    void Sample(float time, AnimationPose& pose) const;
};

class Animator : public Component {
public:
    float speed = 1.0f;
    bool useUnscaledTime = false;

    // Adds (or replaces) a state; the first state added is where the animator starts.
    void AddState(const std::string& name, AnimationClip clip);
    bool HasState(const std::string& name) const { return states_.count(name) > 0; }
    // When `parameter` becomes `value`, fade from state `from` ("" = from any other state) to
    // `to` over `seconds`.
    void AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value,
                       float seconds = 0.1f);

    void SetBool(const std::string& name, bool value);
    // False for a parameter never set.
    bool GetBool(const std::string& name) const;

    // Fades into `state` over `seconds` (0: at once). Unknown names are ignored (logged once).
    void CrossFade(const std::string& state, float seconds);
    void Play(const std::string& state) { CrossFade(state, 0.0f); }

    const std::string& currentStateName() const { return current_; }
    bool IsName(const std::string& name) const { return current_ == name; }
    bool inTransition() const { return fadeLength_ > 0 && fadeTime_ < fadeLength_; }
    // Seconds spent in the current state; and that over the clip's length.
    float stateTime() const { return time_; }
    float normalizedTime() const;

    // Advances by `dt` and applies the pose (the Animation hook calls it every frame).
    void Evaluate(float dt);

    static const std::vector<Animator*>& All();
    // Adds the frame hook at Slot::Animators (the first enabled animator does it too).
    static void Install();
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Transition {
        std::string from, to, parameter;
        bool value;
        float seconds;
    };
    struct Rest {
        Vec3 position, scale;
        Quat rotation;
    };
    void Apply(const AnimationPose& target, const AnimationPose* from, float weight);
    Transform* Part(const std::string& path);
    void CheckTransitions();
    std::map<std::string, AnimationClip> states_;
    std::map<std::string, bool> bools_;
    std::vector<Transition> transitions_;
    std::map<std::pair<std::string, int>, Rest> rest_;  // by path and property: the value before animating
    std::string current_, previous_;
    float time_ = 0, previousTime_ = 0;
    float fadeTime_ = 0, fadeLength_ = 0;
    AnimationPose pose_, fromPose_;
};

}  // namespace rs
