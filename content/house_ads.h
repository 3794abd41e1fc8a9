#pragma once
// The house ads' cards: full-screen promotions of the game's own features, drawn by our UI when
// the advertising client shows an ad.
namespace content {
// Makes the client draw its cards with these (RegisterScenes calls it).
void InstallHouseAdCards();
inline constexpr const char* kAdCloseButton = "AdCloseButton";
inline constexpr const char* kAdSkipButton = "AdSkipButton";
}  // namespace content
