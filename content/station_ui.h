#pragma once
// The station's interface: the main controls and counters, the fuelling panel, the panels of
// the game (not enough fuel, level up, floating reward) and the instruction box.
#include "platform/object/world.h"

namespace rs {
class Text;
class Image;
class RectTransform;
class Button;
}  // namespace rs
class FullButton;
class LevelUp;

namespace content {

struct StationUi {
    rs::GameObject* mainGameplayCanvas = nullptr;
    rs::GameObject* gasCanvas = nullptr;
    rs::GameObject* panelCanvas = nullptr;
    rs::Text* dollerText = nullptr;
    rs::Text* dollerText2 = nullptr;
    rs::Text* dollerText3 = nullptr;
    rs::Image* rpFiller = nullptr;
    rs::Text* levelText = nullptr;
    rs::Image* mainMenuGasFiller = nullptr;
    rs::Text* reserveText = nullptr;
    rs::Text* tankSizeText = nullptr;
    rs::GameObject* clickButton = nullptr;
    rs::GameObject* instructionPanel = nullptr;
    rs::Text* instructionText = nullptr;
    rs::Transform* expectedGasPush = nullptr;
    rs::Transform* currentGasPush = nullptr;
    rs::Text* currentFuelGiveText = nullptr;
    rs::Text* orderedFuelText = nullptr;
    FullButton* fullButton = nullptr;
    rs::GameObject* notHaveEnoughGasPanel = nullptr;
    rs::GameObject* levelUpPanel = nullptr;
    LevelUp* levelUp = nullptr;
    rs::GameObject* floatingRewardPanel = nullptr;
    rs::Text* dollerRewardText = nullptr;
    rs::Text* xpRewardText = nullptr;
    rs::RectTransform* dollerRewardRect = nullptr;
    rs::RectTransform* xpRewardRect = nullptr;
    rs::GameObject* startGasPanel = nullptr;
    rs::Button* startGasButton = nullptr;
};

StationUi BuildStationUi();

}  // namespace content
