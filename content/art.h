#pragma once
// The station's look: shared materials and meshes, all made by code at start-up.
#include "platform/math/mesh_data.h"
#include "platform/render/material.h"

namespace content {

struct Palette {
    rs::MaterialPtr grass, asphalt, concrete, sidewalk, dirt;
    rs::MaterialPtr laneWhite, laneYellow, curb;
    rs::MaterialPtr wallCream, wallTrim, roofRed, roofDark, floorTile, woodDoor, woodShelf, glass;
    rs::MaterialPtr metalGrey, metalDark, steelBright, rubber, plasticRed, plasticWhite, plasticYellow;
    rs::MaterialPtr plasticGreen, plasticBlue, canopyWhite, canopyStripe, signRed, screenOn;
    rs::MaterialPtr treeTrunk, leafA, leafB, hedge, paper, trashBrown, trashGrey, bagBlack;
    rs::MaterialPtr footprint, markerGlow, markerBeam, gateMetal, fence;
    rs::MaterialPtr carPaint[4];
    rs::MaterialPtr carGlass, tankerWhite, tankerChrome, headlight, taillight;
};

// Built on first use; shared by every scene.
const Palette& Art();

}  // namespace content
