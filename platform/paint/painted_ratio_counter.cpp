/*
 * Turns a texture's running texel sums into painted shares per channel. Enabling a counter
 * registers it with the paint service, and Count() then ties it to one texture and one of that
 * texture's tallies. From there Ratio() only divides a stored sum by the texel count, and it gives
 * 0 while no count has been made or the counted texture is null.
 */
#include "platform/paint/painted_ratio_counter.h"

#include <algorithm>
#include <cmath>

#include "platform/paint/paint.h"

namespace rs {

namespace {
// Floors to the byte a texel must exceed: 0.5 gives 127.5, so 127, and values from 128 up count.
// From 1 upwards the result is 255, which no byte exceeds.
uint8_t ThresholdByte(float threshold) {
    if (!(threshold > 0)) return 0;  // NaN too
    return static_cast<uint8_t>(std::min(255.0f, std::floor(threshold * 255.0f)));
}
}  // namespace

PaintableTexture* PaintedRatioCounter::target() const {
    if (PaintableTexture* t = paintableTexture.get()) return t;
    return gameObject() ? GetComponent<PaintableTexture>() : nullptr;
}

void PaintedRatioCounter::Count() {
    PaintableTexture* t = target();
    if (!t) return;
    // A changed threshold alone keeps the old tally; only a different target asks for a new one.
    if (counted_ && countedTexture_.get() == t) return;
    tally_ = t->TallyFor(ThresholdByte(threshold));
    countedTexture_ = t;
    counted_ = true;
}

float PaintedRatioCounter::Ratio(int channel) const {
    if (!counted_ || channel < 0 || channel > 3) return 0.0f;
    PaintableTexture* t = countedTexture_.get();
    if (!t || t->texelCount() == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(t->TallySums(tally_)[static_cast<size_t>(channel)]) /
                              static_cast<double>(t->texelCount()));
}

std::array<float, 4> PaintedRatioCounter::Recount() const {
    std::array<float, 4> out{0, 0, 0, 0};
    PaintableTexture* t = target();
    if (!t) return out;
    const TexturePtr& tex = t->texture();
    uint8_t th = ThresholdByte(threshold);
    std::array<int64_t, 4> n{0, 0, 0, 0};
    for (size_t i = 0; i + 3 < tex->pixels.size(); i += 4)
        for (size_t c = 0; c < 4; ++c) n[c] += tex->pixels[i + c] > th;
    for (size_t c = 0; c < 4; ++c)
        out[c] = static_cast<float>(static_cast<double>(n[c]) / static_cast<double>(t->texelCount()));
    return out;
}

void PaintedRatioCounter::OnEnable() {
    Paint::Register(this);
}
void PaintedRatioCounter::OnDisable() {
    Paint::Unregister(this);
}

}  // namespace rs
