#pragma once
// Every key of the saved progress, named once. Code uses these names, never a quoted key, so a
// misspelt key fails to compile. The letters are the saved data's own and must never change
// (players' stores hold them): "Doller", "TranshVanished" and "Dfrontcolliderf" are spelt as
// the first release spelt them.
//
// Progress flags are int keys written with 1 once a step is done and never cleared; an absent
// key and 0 both mean "not done" (IsDone / MarkDone below).
#include <string>
#include <string_view>

#include "platform/store/player_prefs.h"

namespace keys {

// ---- money, reputation points and level ----
inline constexpr std::string_view Doller = "Doller";          // the player's money in dollars (both scenes)
inline constexpr std::string_view RP = "RP";                  // reputation points toward the next level
inline constexpr std::string_view ExpectedRp = "ExpectedRp";  // base of the RP threshold (first-run value only)
inline constexpr std::string_view Level = "Level";            // the player's level

// ---- fuel ----
inline constexpr std::string_view CurrentGasReserved = "CurrentGasReserved";  // litres in the reserve
inline constexpr std::string_view GasTankerSize = "GasTankerSize";            // reserve capacity in litres
inline constexpr std::string_view gasup = "gasup";                            // pump upgrade tier (read only)

// ---- loan ----
inline constexpr std::string_view LoanPaidAmount = "LoanPaidAmount";  // dollars of the loan paid back
inline constexpr std::string_view totalTime = "totalTime";            // seconds on the loan reminder clock

// ---- guided first play in the station (flags) ----
inline constexpr std::string_view GateTutorialFinished = "GateTutorialFinished";  // named, gates opened
inline constexpr std::string_view DFrontCollided = "DFrontCollided";              // reached the house front
inline constexpr std::string_view Dfrontcolliderf = "Dfrontcolliderf";            // stepped inside the shop
inline constexpr std::string_view TrashMissionCollided = "TrashMissionCollided";  // reached the waste
inline constexpr std::string_view TranshVanished = "TranshVanished";              // the waste is cleaned away
inline constexpr std::string_view shelvepurchased = "shelvepurchased";            // shelves 1 and 2 owned
inline constexpr std::string_view gaspurchased = "gaspurchased";                  // first fuel order paid
inline constexpr std::string_view drinkpurchased = "drinkpurchased";              // first shop stock bought
inline constexpr std::string_view TutorialFinished = "TutorialFinished";          // fuel service started
inline constexpr std::string_view gasCarTuto = "gasCarTuto";                      // fill button released once
inline constexpr std::string_view WaitingCustomer = "WaitingCustomer";            // "customers waiting" shown once
inline constexpr std::string_view FirstCustomer = "FirstCustomer";                // a customer reached the till
inline constexpr std::string_view customerInstructionPanel = "customerInstructionPanel";  // first basket
inline constexpr std::string_view CarWashUnlocked = "CarWashUnlocked";                    // the car wash is bought

// ---- shop ----
inline constexpr std::string_view shelves1 = "shelves1";  // shelf owned (flag); the purchase buttons
inline constexpr std::string_view shelves2 = "shelves2";  // pass these names
inline constexpr std::string_view shelves3 = "shelves3";
// A product's stock count is stored under the product's own `_name` (set in the scene).

// ---- station identity and settings ----
inline constexpr std::string_view username = "username";              // the station name the player typed
inline constexpr std::string_view logo = "logo";                      // chosen logo index (stored only)
inline constexpr std::string_view QualityShowed = "QualityShowed";    // the quality choice was made (flag)
inline constexpr std::string_view QualitySetting = "QualitySetting";  // quality button index (station)
inline constexpr std::string_view quality = "quality";                // quality used by the car wash (1..3)
// A PC player's settings; each absent key means the game as it always was.
inline constexpr std::string_view SoundVolume = "SoundVolume";        // 0..100 (absent: 100); the sound switch mutes
inline constexpr std::string_view LookSpeedMouse = "LookSpeedMouse";  // percent of the mouse's look speed (absent: 100)
inline constexpr std::string_view LookSpeedTouch = "LookSpeedTouch";  // ... of a look drag's (absent: 100)
inline constexpr std::string_view LookSpeedPad = "LookSpeedPad";      // ... of the right stick's (absent: 100)
inline constexpr std::string_view InvertLook = "InvertLook";          // 1: up looks down (absent: 0)
inline constexpr std::string_view Fullscreen = "Fullscreen";          // 1: start and stay fullscreen (absent: 0)
inline constexpr std::string_view ScreenKeyboardAlways = "ScreenKeyboardAlways";  // 1: even after a physical key

// ---- car wash tools and tutorial ----
inline constexpr std::string_view FoamGunSelected = "FoamGunSelected";    // gunNo of the selected foam tool
inline constexpr std::string_view WaterGunSelected = "WaterGunSelected";  // … water tool
inline constexpr std::string_view DryerGunSelected = "DryerGunSelected";  // … dryer tool
inline constexpr std::string_view MonitorTutorialFinished = "MonitorTutorialFinished";    // tool shop tour over
inline constexpr std::string_view TutorialFinishedCar = "TutorialFinishedCar";            // car wash first play over
inline constexpr std::string_view TutorialFoamGunPurchase = "TutorialFoamGunPurchase";    // tour: foam tool
inline constexpr std::string_view TutorialWaterGunPurchase = "TutorialWaterGunPurchase";  // tour: water tool
inline constexpr std::string_view TutorialDryerGunPurchase = "TutorialDryerGunPurchase";  // tour: dryer tool
// A tool's ownership flag: its `_name` + "purchase" ("foamgun1purchase" … "drygun4purchase").
inline std::string ToolPurchase(std::string_view toolName) {
    return std::string(toolName) + "purchase";
}
// A tool's selection: its `_name` + "select" (1 while it is the selected tool of its kind).
inline std::string ToolSelect(std::string_view toolName) {
    return std::string(toolName) + "select";
}

// ---- age answer and rating prompt ----
inline constexpr std::string_view MoreThan13 = "MoreThan13";              // "true" / "false"
inline constexpr std::string_view TotalGamesPlayed = "TotalGamesPlayed";  // plays counted for the prompt
inline constexpr std::string_view IsRated = "IsRated";                    // rated four or five stars

// True once the progress flag `key` holds 1. Inline, like the keys, so the scenes outside the
// station (the car wash, the ads) read the flags without linking the station.
inline bool IsDone(std::string_view key) { return rs::PlayerPrefs::GetInt(key) == 1; }
// Writes 1 to the progress flag `key` unless it already holds 1 (a flag is written once).
inline void MarkDone(std::string_view key) {
    if (!IsDone(key)) rs::PlayerPrefs::SetInt(key, 1);
}

}  // namespace keys
