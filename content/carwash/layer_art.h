#pragma once
// How the layers of a wash car look: see-through materials drawn over a part's own colours,
// thinned out by the part's painted texture (the material's mask). Dirt is brown grime with
// streaks running down; foam is white and bubbly; wet is clear drops that catch the light.
#include "content/carwash/car_meshes.h"
#include "platform/object/game_object.h"
#include "platform/render/material.h"

namespace content {

enum class WashLayer { Dirt, Foam, Wet };

// A fresh layer material for one part: its pattern repeats at the same size in metres on every
// part whatever the part's texel density.
rs::MaterialPtr WashLayerMaterial(WashLayer layer, const WashPartMesh& part);
// The part's own look under the layers (paint, rubber and rims, tinted glass).
rs::MaterialPtr WashCoatMaterial(const WashPartMesh& part, WashCarPart which);
// The part's own look with the `next` layer already over it: what shows where a layer is
// sprayed away, so the foam gun leaves foam where it takes the grime and the water gun leaves
// drops where it rinses the foam (the next stage's layer then looks the same).
rs::MaterialPtr WashCoatUnderMaterial(const WashPartMesh& part, WashCarPart which, WashLayer next);
// The body's wheel-arch liners: plain dark plastic, shared.
rs::MaterialPtr WashLinerMaterial();
// The liners under `body`'s object; with `solid` rays stop at them too (untagged: aiming there
// uses nothing, and a spray meeting them still wets the wheel and body beside them).
void AddWashLiners(rs::GameObject* body, const WashPartMesh& part, bool solid);
// The repeating patterns (shared).
rs::TexturePtr WashLayerTexture(WashLayer layer);

}  // namespace content
