#pragma once
// The settings a PC player expects beside quality and the sound switch: the volume, how fast
// each device turns the view, inverted vertical look, fullscreen, and whether the game's own
// keyboard shows even once a physical key was pressed. Kept in the saved progress; an absent
// key gives the game as it always was. Both scenes' players carry a PlayerSettingsWatcher that
// applies them when the scene starts and whenever they are saved.
#include "platform/input/first_person_controller.h"
#include "platform/object/component.h"

struct PlayerSettings {
    static constexpr int kMinLookSpeed = 25, kMaxLookSpeed = 300;  // percent

    int volume = 100;  // 0..100
    int lookSpeedMouse = 100, lookSpeedTouch = 100, lookSpeedPad = 100;
    bool invertLook = false;
    bool fullscreen = false;
    bool keyboardAlways = false;

    // From the saved progress (values out of range are brought into it).
    static PlayerSettings Load();
    // Writes every key and applies the global ones at once (volume, fullscreen, keyboard).
    void Save() const;
    // The volume the listener plays at and the keyboard's setting; with `screen`, the
    // fullscreen request too (only at the first start and when saved, so F11 keeps its say).
    void ApplyGlobal(bool screen) const;

    // The sound switch: off mutes, on plays at the volume (not saved, as before).
    static inline bool soundOn = true;
    // Bumped by every Save, so watchers know to apply again.
    static inline int version = 0;
};

class PlayerSettingsWatcher : public rs::Component {
public:
    void Start() override;
    void Update() override;

private:
    void Apply();
    int applied_ = -1;
    bool haveBase_ = false;
    float baseMouse_ = 0, baseTouch_ = 0, basePad_ = 0;
};
