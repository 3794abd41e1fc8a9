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
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"

namespace rs {

class Transform;

enum class AnimProperty { Position, Rotation, Scale };  // local to the parent

// A part of a figure, named by its path below the animator's object ("" the object itself,
// "Arm/Hand" a descendant, as Transform::Find takes it) and numbered once for the whole program:
// the same path, the same number. A clip that names its parts as constants sets its pose by
// number, with no string compared or copied per frame.
class AnimPart {
public:
    explicit AnimPart(std::string_view path) : number_(Number(path)) {}
    int number() const { return number_; }
    const std::string& path() const { return Path(number_); }

    static int Number(std::string_view path);
    static const std::string& Path(int number);

private:
    int number_;
};

// The local pose a state asks for: values by (part, property). Refilled every frame, it
// allocates nothing once it has held its parts.
class AnimationPose {
public:
    struct Entry {
        int part;  // AnimPart number
        AnimProperty property;
        Vec3 value;     // position or scale
        Quat rotation;  // rotation
    };
    void SetPosition(AnimPart part, Vec3 p) { Set(part.number(), AnimProperty::Position, p, {}); }
    void SetRotation(AnimPart part, Quat q) { Set(part.number(), AnimProperty::Rotation, {}, q); }
    // Euler degrees (Quat::Euler). A part given the same angles as last time, bit for bit, gets
    // the turn worked out then: most parts hold still or repeat their angles from frame to frame.
    void SetEuler(AnimPart part, Vec3 degrees);
    void SetScale(AnimPart part, Vec3 s) { Set(part.number(), AnimProperty::Scale, s, {}); }
    void SetPosition(std::string_view path, Vec3 p) { SetPosition(AnimPart(path), p); }
    void SetRotation(std::string_view path, Quat q) { SetRotation(AnimPart(path), q); }
    void SetEuler(std::string_view path, Vec3 degrees) { SetEuler(AnimPart(path), degrees); }
    void SetScale(std::string_view path, Vec3 s) { SetScale(AnimPart(path), s); }
    // Sets the value of (part, property), in place if the pose has one, else after the others.
    void Set(int part, AnimProperty property, Vec3 value, Quat rotation);
    const Entry* Find(int part, AnimProperty property) const;
    const Entry* Find(std::string_view path, AnimProperty property) const {
        return Find(AnimPart(path).number(), property);
    }
    // Entries in the order they were first set since the last Clear.
    const std::vector<Entry>& entries() const { return entries_; }
    void Clear();

private:
    std::vector<Entry> entries_;
    std::vector<int> index_;  // by part * 3 + property: the entry's place, or -1
    struct LastTurn {
        Vec3 degrees;
        Quat turn;
        bool known = false;
    };
    std::vector<LastTurn> turns_;  // by part: the last SetEuler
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
    // What a pose's part number stands for on this object: the transform it moves (looked up
    // once, again only if that one is gone) and the values each property had before animating.
    struct Bound {
        TransformRef transform;
        Rest rest[3];
        bool restKnown[3] = {false, false, false};
    };
    void Apply(const AnimationPose& target, const AnimationPose* from, float weight);
    Transform* Part(int part);
    void CheckTransitions();
    std::map<std::string, AnimationClip> states_;
    std::map<std::string, bool> bools_;
    std::vector<Transition> transitions_;
    std::vector<Bound> bound_;  // by part number
    std::string current_, previous_;
    float time_ = 0, previousTime_ = 0;
    float fadeTime_ = 0, fadeLength_ = 0;
    AnimationPose pose_, fromPose_;
};

}  // namespace rs
