#pragma once
// The car wash scene's interface controller, reached as UIManagerCar::instance: instructions,
// the wash buttons and the spray, the reward and completion panels, pause and sound, the way
// back to the station, the tool shop with the scene's copy of the money, and the guided first
// visit to the shop.
#include <string>
#include <vector>

#include "carwash/gun_stats.h"
#include "platform/loop/routine.h"
#include "platform/math/math.h"
#include "platform/object/component.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/render/sprite.h"
#include "scenes/reward_flight.h"

namespace rs {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace rs

class UIManagerCar : public rs::Component {
public:
    static inline UIManagerCar* instance = nullptr;

    // ---- the wash
    rs::Ref<rs::GameObject> monitorShopPanel;
    rs::Ref<rs::GameObject> grabHand;  // shown while the aim rests on something usable
    rs::Ref<rs::GameObject> footsteps;
    rs::Ref<rs::GameObject> instructionPanel;
    rs::Ref<rs::Text> instructionText;
    // The shop covers the whole screen, the banner with it; during the guided first visit the
    // banner is what says which tool to buy and select next, so the shop shows its words along
    // its own foot while the banner is up.
    rs::Ref<rs::GameObject> shopInstructionBox;
    rs::Ref<rs::Text> shopInstructionText;
    rs::Color GlowCOlor = rs::Color(1.0f, 0.85f, 0.2f, 1.0f);
    rs::Ref<rs::GameObject> toolSelectionPanel;
    rs::Ref<rs::GameObject> carWashButtons;  // child 0 opens the tool panel; child 1 shows with a tool
    bool washerRunning = false;
    rs::Ref<rs::Image> fireButtonImage;
    rs::SpritePtr foamFireSprite, waterfireSprite, dryerFireSprite;
    int sprayNo = 0;
    rs::Ref<rs::GameObject> carWashCompletePanel;
    rs::Ref<rs::Text> washRewardText;  // the completion panel's "+$..."
    rs::Ref<rs::Image> washedCarImage;
    rs::Ref<rs::GameObject> floatingRewardPanel;
    rs::Ref<rs::Text> dollerRewardText, xpRewardText;
    rs::Ref<rs::RectTransform> dollerRewardRect, xpRewardRect;
    rs::Ref<rs::GameObject> pausePanel;
    rs::Ref<rs::GameObject> inventoryButton;

    // ---- the help card of the ? button: the steps of where the visit stands
    enum HelpStep { kHelpShop, kHelpStart, kHelpFoam, kHelpWater, kHelpDryer, kHelpDone, kHelpSteps };
    rs::Ref<rs::GameObject> helpPanel;
    rs::Ref<rs::Text> helpTitle, helpText;
    std::string helpTitles[kHelpSteps], helpSteps[kHelpSteps];

    // ---- the tool shop
    rs::Ref<rs::GameObject> equiptmentPanel;
    int equptmentPanelCounter = -1;
    std::vector<rs::Ref<rs::GameObject>> allEquiptmentPanels;  // foam, water, dryer sections
    rs::Ref<rs::GameObject> gunPurchasePanel;
    rs::Ref<rs::GameObject> gunSelectPanel;
    rs::Ref<GunStats> selectedGunStats;
    std::vector<rs::Ref<rs::Button>> monitorSmallButtons;  // section buttons, each with a label
    rs::Color sectionButtonColor = rs::Color::White();     // their own colour, out of a glow
    rs::Color buttonHighlightColor = rs::Color(1.0f, 0.75f, 0.1f, 1.0f);
    int _doller = 0;
    rs::Ref<rs::Text> dollerText;
    rs::Ref<rs::Text> shopDollerText;  // the shop's own copy of the money, "$" before it
    rs::Ref<rs::GameObject> notENoughCashPanel;
    std::vector<rs::Ref<rs::Button>> foamGuns, waterGuns, dryerGuns;  // entries, gunNo order
    std::vector<rs::Ref<rs::Button>> otherShopButtons;

    // ---- the guided first visit
    rs::Ref<rs::GameObject> allSetPanel;
    // Under the money: what the first visit's gift is for, shown as the money jumps by it and
    // until the shop opens, so that nobody wonders where the money came from.
    rs::Ref<rs::GameObject> giftNotice;
    rs::Ref<rs::Text> giftText;

    // ---- what the purchase and select panels say about the entry they are for
    rs::Ref<rs::Text> purchaseCaption, selectCaption;
    std::vector<std::string> toolTitles;  // by kind * 4 + gunNo, for the captions

    // The wash.
    void StartCleaning();
    void OnClickStartCleaning();
    void EnbaleInstructionPanel(const std::string& text);
    // Drops the instruction banner (and the shop's copy of it).
    void HideInstructionPanel();
    void EnableFloatingRewardPanel(float dollerReward, float xpReward);
    // Shows the finished car and `paid`, the dollars the wash has just credited.
    void OpenCarWashCompletePanel(rs::SpritePtr sprite, int paid);
    void OnClickWashComplete();
    // The loading bar's smoothed load of scene `index`, without a bar (the way back to the station).
    rs::Routine LoadScene_Corotine(int index);
    void OnClickPause();
    void OnClickSoundOnOff(bool soundOn);
    void GetQuality();
    // Tools and the spray.
    void OnClickToolSelectionPanel();
    void OnClickEnableSpray();
    void OnClickDisableSpray();
    void ChangeSpray();
    // Pulses the car's parts and opens the help card on the steps of the running stage.
    void OnClickEyeButton();
    // Where the visit stands, for the help card: no car yet (the tool shop first), a car waiting
    // for its wash, one of the three stages, or the wash done.
    HelpStep CurrentHelpStep() const;
    void ShowHelp();
    // The aim's use of the monitor: stops the spray, opens the shop (guided on the first visit).
    void OpenMonitor();
    // The shop.
    void CheckDoller();
    void AddDoller(int amount);
    void ReduceDoller(int amount);
    void OnClickMonitorMainButton(int no);
    void OnClickNextEquipt();
    void OpenMonitorGunPanels(int no);
    void EnableGunPurchasePanel(GunStats* gunStats);
    void EnableGunSelectPanel(GunStats* gunStats);
    void OnClickProceedPurchase();
    void OnClickSelectGun();
    void OnClickGet100Doller();
    void GetAds500();
    void OnClickInventoryButton();
    void OnClickLeaseConfirm();
    void TestMonitorButton();
    void OpenExternalLink(const std::string& link);
    // The guided first visit. Its section of the shop: 0 foam, 1 water, 2 dryer while that tool is
    // still to be bought, 3 once all three are; -1 once the tour is over.
    static int ShopTourSection();
    // During it only the first tool of each kind can be chosen, and only the section of the step
    // the saved flags are on can be opened: a visit left after the foam step (or the water step)
    // comes back with that next section's button free, as the step had left it, so the tour goes
    // on instead of holding the player in a shop with nothing to press. Set at the first frame.
    void HoldShopToGuidedStep();
    void CheckShopTutorial();
    // The first visit's money: adds `amount` and says so under the money.
    void GiveFirstVisitMoney(int amount);
    void TutorialChangeGunGlow();
    // Ends the highlight of the tool button (child 0 of carWashButtons).
    void StopToolButtonGlow();
    // The guided visit's next section button glows until it is pressed: a player who has just
    // selected a tool sees where the tour goes on.
    void GlowSectionButton(int no);
    void StopSectionButtonGlow(int no);

    // Endless back-and-forth colour pulse of an image toward `color`; stopping sets it white.
    static void StartGlow(rs::Image* image, rs::Color color, float seconds, bool easeInQuad);
    static void StopGlow(rs::Image* image);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void MonitorOpening();
    void AfterPurchaseHint();
    void AfterSelection();
    void ShowDoller();
    void CopyInstructionToShop();
    rs::Image* ToolButtonImage() const;
    game::RewardParts RewardFlight() const;
    game::RewardHomes rewardHomes_{};
};
