#pragma once
// Settings of the scenes that reach outside the game: ad units and web addresses. The built-in
// values are the house client's test units and the game's own pages.
namespace content::settings {
inline constexpr const char* kInterstitialUnit = "house-test-interstitial";
inline constexpr const char* kRewardedUnit = "house-test-rewarded";
inline constexpr const char* kAppOpenUnit = "house-test-app-open";
inline constexpr const char* kInterstitialUnitIos = "house-test-interstitial-ios";
inline constexpr const char* kRewardedUnitIos = "house-test-rewarded-ios";
inline constexpr const char* kStorePage = "https://roadside.example/game";
inline constexpr const char* kPromotionPage = "https://roadside.example/more-games";
}  // namespace content::settings
