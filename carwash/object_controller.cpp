/*
 * Measures how much layer is left on a part each frame and takes the part through its one-way
 * finish. Start's coroutine fetches the materials and counter and, after a delay, opens the check;
 * Update then adds one to the controller's count and starts the flash, whose end wipes the texture
 * and sets done. The highlight pulses run apart from this and touch none of these flags.
 */
#include "carwash/object_controller.h"

#include <algorithm>

#include "carwash/game_manager.h"
#include "platform/paint/paintable_texture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tweens.h"
#include "scenes/sound_manager.h"

namespace {
constexpr rs::Color kHighlightYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
}

void ObjectController::Start() {
    StartCoroutine(StartRoutine());
}

rs::Routine ObjectController::StartRoutine() {
    if (auto* r = GetComponent<rs::MeshRenderer>()) {
        const auto& mats = r->materials();  // this part's own copies
        if (!mats.empty()) dirtMaterial = mats[0];
        if (mats.size() > 1) _materials = mats[1];
    }
    channelCounter = GetComponent<rs::PaintedRatioCounter>();
    paintable = GetComponent<rs::Paintable>();
    co_await rs::WaitForSeconds(0.5f);
    canCheck = true;
    co_await rs::WaitForSeconds(0.3f);
}

void ObjectController::Update() {
    rs::PaintedRatioCounter* counter = channelCounter.get();
    percentage = counter ? counter->ratioA() : 0.0f;
    // With min 0.478 and max 1.0 a ratio of 0.739 gives 0.261 / 0.522, so 50 percent is left.
    if (max > min)
        current = std::clamp((percentage - min) / (max - min), 0.0f, 1.0f) * 100.0f;
    else  // no range to measure in: the layer is either there or not
        current = percentage > min ? 100.0f : 0.0f;
    if (current < kCleanBelow && canCheck && !done) {
        // done is set only when the flash ends, so the test above can pass on many frames; scored
        // keeps the count to one.
        if (!scored) {
            if (GameManager::instance) GameManager::instance->currentDone++;
            scored = true;
        }
        Glow();
    }
}

void ObjectController::Glow() {
    if (isBaseGlowing) return;
    isBaseGlowing = true;
    PlaySound("ding");
    if (!_materials) {  // nothing to flash: go straight on to the wipe
        FinishFlash();
        return;
    }
    // The tween ends frames later, so the callback looks the part up through a Ref instead of
    // using this.
    rs::Ref<ObjectController> self = this;
    rs::Tweens::MaterialColor(_materials, "_EmissionColor", rs::Color::White(), 0.6f)
        .SetEase(rs::Ease::Linear)
        .SetLoops(2, rs::LoopType::Yoyo)
        .OnComplete([self] {
            if (ObjectController* c = self.get()) c->FinishFlash();
        });
}

void ObjectController::FinishFlash() {
    isBaseGlowing = false;
    ClearObjectDirt();
    canCheck = false;
    done = true;
}

void ObjectController::ClearObjectDirt() {
    auto* texture = GetComponent<rs::PaintableTexture>();
    if (!texture) return;
    texture->clearColor = rs::Color::Clear();
    texture->Clear();
}

void ObjectController::Pulse(int loops) {
    if (!dirtMaterial) return;
    // Each loop is one 0.6 s leg: 4 loops go up and back twice in 2.4 s.
    rs::Tweens::MaterialColor(dirtMaterial, "_Emission", kHighlightYellow, 0.6f)
        .SetEase(rs::Ease::Linear)
        .SetLoops(loops, rs::LoopType::Yoyo);
}

void ObjectController::FirstGlow() {
    Pulse(4);
}
void ObjectController::EyeGlow() {
    Pulse(12);
}
