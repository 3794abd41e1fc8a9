#pragma once
// The share of a paintable texture's texels whose value in a channel lies above `threshold`
// (0..1 of the full range), per channel. Reads are O(1): the texture keeps the sums up to date
// with every stamp. A counter reports 0 in every channel until it has counted once, which it
// does in the paint service's pass of the frame it was first enabled in.
#include <array>

#include "platform/object/component.h"
#include "platform/object/ref.h"
#include "platform/paint/paintable_texture.h"

namespace rs {

class PaintedRatioCounter : public Component {
public:
    float threshold = 0.5f;
    // The texture counted; null: the PaintableTexture on this object.
    Ref<PaintableTexture> paintableTexture;

    // Share of texels above the threshold in channel 0 R, 1 G, 2 B, 3 A (0 before the first count).
    float Ratio(int channel) const;
    float ratioR() const { return Ratio(0); }
    float ratioG() const { return Ratio(1); }
    float ratioB() const { return Ratio(2); }
    float ratioA() const { return Ratio(3); }
    bool counted() const { return counted_; }
    // Counts now if it has not counted yet (the paint service calls it; tools may too).
    void Count();
    // A full recount of the texture, texel by texel, leaving the running sums alone (tests).
    std::array<float, 4> Recount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    PaintableTexture* target() const;
    bool counted_ = false;
    int tally_ = -1;
    Ref<PaintableTexture> countedTexture_;
};

}  // namespace rs
