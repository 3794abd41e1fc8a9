#pragma once
// The station's ads and engagement: the interstitial every 90 s of play behind its waiting bar,
// the star-rating panel, and the curtain that opens when the station starts.
namespace content {
void BuildStationAds();
}
