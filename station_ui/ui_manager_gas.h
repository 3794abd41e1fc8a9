#pragma once
// The station's interface controller: the station computer (its three tabs and the fuel order),
// the instruction line and the computer's locks during the guided first play, the mortgage
// notice and the naming of the station, the quality choice, the settings panel, the waste panel,
// the fuelling panel's needles and labels, the floating reward display and the car wash start
// panel. Scene references are filled by the station's content; the handlers are bound to its
// buttons.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/transform_ref.h"
#include "platform/render/sprite.h"
#include "scenes/reward_flight.h"

namespace rs {
class Text;
class Image;
class RectTransform;
class Button;
class InputField;
}  // namespace rs

class UIManagerGas : public rs::Component {
public:
    // The name of the pause the settings panel holds (see rs::Time::HoldPause).
    static constexpr const char* kSettingsPause = "settings";
    static inline UIManagerGas* instance = nullptr;

    // ---- fields, in the station's declaration order ----
    rs::Ref<rs::GameObject> morgageNoticePanel;
    rs::Ref<rs::GameObject> morgageNoticePanelChild;
    rs::Ref<rs::GameObject> stationStickerPanel;
    rs::Ref<rs::GameObject> wastePanel;
    rs::Ref<rs::GameObject> monitorPanel;
    rs::Ref<rs::InputField> display;
    rs::Ref<rs::Text> gasStationNameText;
    int gasAmountToPurchase = 0;
    int purchaseGasPrice = 0;
    rs::Ref<rs::Text> gasAmountPriceText;
    rs::Ref<rs::Text> gasAmountPurchaseText;
    rs::Ref<rs::Text> currentReservedGasText;
    rs::Ref<rs::Text> tankSizeText;
    std::vector<rs::Ref<rs::GameObject>> allLogoTicks;
    rs::Ref<rs::Text> instructionText;
    std::vector<rs::Ref<rs::Image>> shopButtons;
    std::vector<rs::Ref<rs::GameObject>> shopPanels;
    std::vector<rs::SpritePtr> selectedShopSprites;
    std::vector<rs::SpritePtr> deselectedShopSprites;
    rs::Ref<rs::GameObject> shopBackButton;
    rs::Ref<rs::GameObject> shopTutorialHandsDecor;
    rs::Ref<rs::GameObject> decorShelve3;
    rs::Ref<rs::Button> increaseGasButotn;
    rs::Ref<rs::Button> decreaseGasButton;
    rs::Ref<rs::GameObject> gasTotutialHand;
    rs::Ref<rs::GameObject> marketTotutialHand;
    rs::TransformRef expectedGasPush;
    rs::TransformRef currentGasPush;
    rs::Ref<rs::Text> currentFuelGiveText;
    rs::Ref<rs::Text> orderedFuelText;
    rs::Ref<rs::GameObject> notHaveEnoughGasPanel;
    rs::Ref<rs::GameObject> notHaveEnoughCashPanel;
    rs::Ref<rs::GameObject> settingsPanel;
    rs::Ref<rs::Text> dollerRewardText;
    rs::Ref<rs::Text> xpRewardText;
    rs::Ref<rs::RectTransform> dollerRewardRect;
    rs::Ref<rs::RectTransform> xpRewardRect;
    rs::Ref<rs::GameObject> floatingRewardPanel;
    rs::Ref<rs::GameObject> floatingWasteDoller;
    rs::Ref<rs::GameObject> carWashPurchasePanel;
    rs::Ref<rs::GameObject> carWashPurchasePanelNoLevel;
    rs::Ref<rs::GameObject> washStartCleaningPanel;
    rs::Ref<rs::Image> washStartImage;
    std::vector<rs::Ref<rs::GameObject>> qualityButtons;
    rs::Ref<rs::GameObject> qualityButtonDone;
    rs::Ref<rs::GameObject> qualityPanel;
    rs::Ref<rs::Button> logoDoneButton;

    // ---- shop ----
    rs::Ref<rs::GameObject> purchasePanel;  // the item counter panel
    rs::Ref<rs::Image> purchaseItemImage;
    int itemTotalPrice = 0;
    int itemCounter = 0;
    rs::Ref<rs::Text> itemCounterText;
    rs::Ref<rs::Text> itemTotalPriceText;
    rs::Ref<rs::GameObject> outOfStockPanel;
    rs::Ref<rs::Image> outOfStockItemImage;
    rs::Ref<rs::Text> outOfStockItemName;

    // ---- engine hooks (station_ui/ui_manager_gas.cpp) ----
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- the station computer (station_ui/computer_panel.cpp) ----
    void OpenMonitorPanel();
    // Refreshes the reserve labels and bars and clears the fuel order.
    void CheckMonitor();
    // Selects tab `no` (0 decor, 1 fuel, 2 market).
    void OnClickComputerButtons(int no);
    // Only tab `no` stays pressable.
    void DisableComputerButtons(int no);
    void EnableComputerButtons();
    // + and - of the fuel order: 10 litres a step, between 0 and the tanker's size.
    void OnClickPurchaseGasAmountButton(bool increase);
    // Buys the fuel order when the money covers it.
    void OnClickRefillButton();
    void CheckGasAMountsText();
    // The two main-menu shortcuts: the monitor on the fuel or the market tab, once the guided
    // first play is over.
    void MainMenuFuelButton();
    void MainMenuMarketButton();
    // Flies the money and RP earned to the counters.
    void EnableFloatingRewardPanel(float dollerReward, float xpReward);
    // The car wash start panel for the chosen car, and its start button.
    void StartWash(rs::SpritePtr washSprite);
    void OnClickStartWash();

    // ---- the guided first play (station_ui/tutorial.cpp) ----
    // Shows the instruction box if it is hidden, then the text.
    void SetInstructionText(std::string text);
    // Locks and unlocks the computer for the step of the guided play the saved flags say.
    void CheckTutorial();

    // ---- waste (station_ui/waste_panel.cpp) ----
    void OpenWastePanel();
    // Pays for the waste to be taken away and closes the waste step.
    void CleanWaste();

    // ---- settings and identity (station_ui/settings_panel.cpp) ----
    void SetQuality(int no);
    void OnClickLogos(int no);
    void AgreeMorgage();
    void DoneNaming();
    void OnClickSoundOnOff(bool soundOn);
    void OpenSettings();
    void CloseSettings();
    void OpenLink(std::string link);
    // Offers 100 dollars for watching a rewarded ad (the not-enough-cash panel).
    void OnClickGet100Doller();
    void ShowBan();

    // ---- shop (shop/ui_manager_gas_shop.cpp) ----
    // The item counter panel's + and − (it counts a product and its total, nothing more).
    void OnClickItemCounterChnage(bool increase);
    void AddItem();
    void DeleteItem();
    void OnClickCloseItemPurchasePanel();
    // Shows the out-of-stock panel for the product a customer wants.
    void EnableOutOfStockPanel(std::string itemName, rs::SpritePtr itemImageSprite);

private:
    void MainMenuShortcut(int tab);  // station_ui/computer_panel.cpp
    game::RewardParts RewardFlight() const;
    game::RewardHomes rewardHomes_{};
};

// Shows `text` on the live UIManagerGas's instruction line; with none nothing happens.
void ShowInstruction(const std::string& text);
// The waste step's line with how far the player has got: "Collect the Wastes 3/5".
std::string WasteLine(const std::string& text, int picked, int total);
