#pragma once
// One part of a car layer (the body, a wheel, the glass): turns its painted-ratio counter into
// the share of the layer still left, reports the part once to GameManager when almost nothing
// is left, flashes it and wipes the rest of the layer off.
//
// Life of a part: waiting (0.5 s after it starts, while its counter may not have counted and
// reads 0) -> checking (canCheck) -> counted (scored; the flash runs about 1.2 s) -> done (wiped;
// no more checks). It never goes back.
#include "platform/loop/routine.h"
#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/paint/paintable.h"
#include "platform/paint/painted_ratio_counter.h"
#include "platform/render/material.h"

class ObjectController : public rs::Component {
public:
    // Remaining-layer percentage below which a part is clean.
    static constexpr float kCleanBelow = 1.5f;

    bool done = false;     // counted, flashed and wiped
    float percentage = 0;  // the counter's last channel-A ratio (0..1)
    float min = 0.478f;    // ratio of a part with its layer fully removed (set per car)
    float max = 1.0f;      // ratio of a fully covered part
    rs::Ref<rs::PaintedRatioCounter> channelCounter;
    rs::Ref<rs::Paintable> paintable;
    bool canCheck = false;         // evaluated every frame
    float current = 0;             // remaining layer in percent, 0..100
    bool scored = false;           // counted into GameManager::currentDone
    rs::MaterialPtr _materials;    // second material: flashed white when clean
    rs::MaterialPtr dirtMaterial;  // first material: pulsed yellow by the highlight glows
    bool isBaseGlowing = false;    // the clean flash is running
    float valueNeedToEnd = 1;      // kept with the part; the clean test uses kCleanBelow

    // Highlight pulses of the layer: two (FirstGlow) or six (EyeGlow) yellow pulses.
    void FirstGlow();
    void EyeGlow();
    // The clean flash: "ding", one white flash, then the wipe. Does nothing while it runs.
    void Glow();
    // Clears the part's paintable texture to transparent black: the layer is gone at once.
    void ClearObjectDirt();

    void Start() override;
    void Update() override;

private:
    rs::Routine StartRoutine();
    void Pulse(int loops);
    void FinishFlash();
};
