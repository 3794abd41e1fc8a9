/*
 * Recolours the bar each frame from its fill amount.
 */
#include "station_ui/patience_colour.h"

#include "platform/ui/image.h"

void PatienceColour::LateUpdate() {
    rs::Image* f = fill.get();
    if (!f) return;
    float t = f->fillAmount();
    const rs::Color full = rs::Color::Hex(0x58d26b), half = rs::Color::Hex(0xf2c230), empty = rs::Color::Hex(0xe2412f);
    // Two blends meet at yellow: 0.75 gives (0.75 - 0.5) x 2 = 0.5, midway between yellow and
    // green.
    f->color = t > 0.5f ? rs::Lerp(half, full, (t - 0.5f) * 2.0f) : rs::Lerp(empty, half, t * 2.0f);
}
