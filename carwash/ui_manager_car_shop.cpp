// The tool shop on the car wash's computer, and its guided first visit.
#include <algorithm>
#include <string>

#include "ads/ad_manager.h"
#include "carwash/game_manager.h"
#include "carwash/ui_manager_car.h"
#include "platform/object/show.h"
#include "platform/services/web_opener.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/tween/tweens.h"
#include "progress/pref_keys.h"
#include "progress/wallet.h"
#include "scenes/sound_manager.h"

namespace {
using rs::Show;
void Pressable(const rs::Ref<rs::Button>& b, bool on) {
    if (b) b->interactable = on;
}
rs::Image* ImageOf(const rs::Ref<rs::Button>& b) {
    return b ? b->gameObject()->GetComponent<rs::Image>() : nullptr;
}
rs::Button* At(const std::vector<rs::Ref<rs::Button>>& list, size_t i) {
    // Past the end gives null, so lists of different lengths can be walked with one index.
    return i < list.size() ? list[i].get() : nullptr;
}
void SetLabelColour(const rs::Ref<rs::Button>& b, rs::Color c) {
    if (!b) return;
    if (auto* t = b->gameObject()->GetComponentInChildren<rs::Text>()) t->color = c;
}
std::string_view SelectedKey(GunType t) {
    switch (t) {
        case GunType::Foam: return keys::FoamGunSelected;
        case GunType::Water: return keys::WaterGunSelected;
        case GunType::Dry: return keys::DryerGunSelected;
    }
    // Reached by a value outside the three kinds, which falls back to the foam key.
    return keys::FoamGunSelected;
}
}  // namespace

// ---------------------------------------------------------------- money

void UIManagerCar::ShowDoller() {
    std::string money = std::to_string(_doller);
    if (dollerText) dollerText->SetText(money);
    if (shopDollerText) shopDollerText->SetText("$" + money);
}

void UIManagerCar::CheckDoller() {
    // _doller is the scene's copy of the stored money, with 4500 as the fallback. Anything that
    // changes the store elsewhere has to call this for the shop to see it.
    _doller = game::wallet::money.GetOr(4500);
    ShowDoller();
}

void UIManagerCar::AddDoller(int amount) {
    CheckDoller();
    _doller = game::wallet::money.Add(amount);
    ShowDoller();
}

void UIManagerCar::ReduceDoller(int amount) {
    CheckDoller();
    // The wallet's result replaces the copy, so the figure shown is the stored balance rather than
    // a subtraction done here.
    _doller = game::wallet::money.Take(amount, /*floor=*/0);
    ShowDoller();
}

// ---------------------------------------------------------------- pages

void UIManagerCar::OnClickMonitorMainButton(int no) {
    PlaySound("tap");
    if (no == 0) Show(equiptmentPanel, true);
}

void UIManagerCar::OnClickNextEquipt() {
    ++equptmentPanelCounter;
    // The counter runs 0, 1, 2 and back to 0. The list's size is checked separately below, so a
    // shorter list shows no section for a missing index.
    if (equptmentPanelCounter >= 3) equptmentPanelCounter = 0;
    for (auto& p : allEquiptmentPanels) Show(p, false);
    if (equptmentPanelCounter >= 0 && equptmentPanelCounter < static_cast<int>(allEquiptmentPanels.size()))
        Show(allEquiptmentPanels[static_cast<size_t>(equptmentPanelCounter)], true);
}

void UIManagerCar::OpenMonitorGunPanels(int no) {
    bool foam = keys::IsDone(keys::TutorialFoamGunPurchase);
    bool water = keys::IsDone(keys::TutorialWaterGunPurchase);
    // This is how a guided step's tool comes free: with the foam step done and the water step not,
    // opening section 1 makes CheckShopTutorial release the first water gun and put up its hint.
    // Once the tour is over, the same call frees the shop's buttons.
    if ((no == 1 && foam) || (no == 2 && foam && water)) CheckShopTutorial();
    // The player has found the section, so its button no longer needs to pulse.
    StopSectionButtonGlow(no);
    for (auto& p : allEquiptmentPanels) Show(p, false);
    // Labels all go back to white first, so that a single section stays highlighted.
    for (auto& b : monitorSmallButtons) SetLabelColour(b, rs::Color::White());
    if (no >= 0 && no < static_cast<int>(allEquiptmentPanels.size()))
        Show(allEquiptmentPanels[static_cast<size_t>(no)], true);
    if (no >= 0 && no < static_cast<int>(monitorSmallButtons.size()))
        SetLabelColour(monitorSmallButtons[static_cast<size_t>(no)], buttonHighlightColor);
}

// ---------------------------------------------------------------- buying and selecting

void UIManagerCar::EnableGunPurchasePanel(GunStats* gunStats) {
    // Kept for OnClickProceedPurchase. The select panel uses the same field, so the confirm
    // buttons act on the entry whose panel was opened last.
    selectedGunStats = gunStats;
    if (purchaseCaption && gunStats) {
        // toolTitles holds four places for each kind: kind value 1 with gunNo 2 gives 1 * 4 + 2 =
        // 6. gunNo must stay within 0 to 3 or it runs into the next kind's titles. An index past
        // the end falls back to the entry's own _name.
        size_t i = static_cast<size_t>(gunStats->_guntype) * 4 + static_cast<size_t>(gunStats->gunNo);
        std::string title = i < toolTitles.size() ? toolTitles[i] : gunStats->_name;
        purchaseCaption->SetText("Buy the " + title + " for $" + std::to_string(gunStats->gunPrice) + "?");
    }
    Show(gunPurchasePanel, true);
}

void UIManagerCar::EnableGunSelectPanel(GunStats* gunStats) {
    selectedGunStats = gunStats;
    if (selectCaption && gunStats) {
        size_t i = static_cast<size_t>(gunStats->_guntype) * 4 + static_cast<size_t>(gunStats->gunNo);
        std::string title = i < toolTitles.size() ? toolTitles[i] : gunStats->_name;
        selectCaption->SetText("Use the " + title + "?");
    }
    Show(gunSelectPanel, true);
}

void UIManagerCar::OnClickProceedPurchase() {
    PlaySound("purchase");
    GunStats* entry = selectedGunStats.get();
    if (!entry) return;
    // Compared with the scene's copy of the money; a balance equal to the price is enough. On a
    // refusal nothing is spent or saved, and the purchase panel stays up behind the notice.
    if (_doller < entry->gunPrice) {
        Show(notENoughCashPanel, true);
        return;
    }
    ReduceDoller(entry->gunPrice);
    // The purchase is saved before CheckUnlock is called on the entry, the same order as in
    // OnClickSelectGun.
    rs::PlayerPrefs::SetInt(keys::ToolPurchase(entry->_name), 1);
    entry->CheckUnlock();
    Show(gunPurchasePanel, false);
    // Buying does not move the tour on; this just asks for the tool to be selected, and
    // AfterSelection takes the step.
    AfterPurchaseHint();
}

void UIManagerCar::OnClickSelectGun() {
    PlaySound("tap");
    GunStats* entry = selectedGunStats.get();
    if (!entry) return;
    if (GameManager* gm = GameManager::instance) {
        // Hides the tools in use while the manager still points at them; GetCurrentGuns is called
        // further down, after the new choice is saved.
        for (auto* gun : {gm->currentFoamGun.get(), gm->currentWaterGun.get(), gm->currentDryerGun.get()})
            if (gun) gun->gameObject()->SetActive(false);
    }
    // The related tools are cleared before the chosen one is set, so it ends up selected even if
    // the list contains it.
    for (auto& other : entry->relatedGuns) {
        if (!other) continue;
        rs::PlayerPrefs::SetInt(keys::ToolSelect(other->_name), 0);
        other->CheckUnlock();
    }
    rs::PlayerPrefs::SetInt(keys::ToolSelect(entry->_name), 1);
    // The choice is stored twice: a 0 or 1 under each tool's own key, and the chosen gunNo under
    // the key of its kind. Both have to agree.
    rs::PlayerPrefs::SetInt(SelectedKey(entry->_guntype), entry->gunNo);
    if (GameManager* gm = GameManager::instance) gm->GetCurrentGuns();
    entry->CheckUnlock();
    Show(gunSelectPanel, false);
    AfterSelection();
}

// ---------------------------------------------------------------- ads, other controls

void UIManagerCar::OnClickGet100Doller() {
    PlaySound("tap");
    Show(notENoughCashPanel, false);
    if (AdManager* ads = AdManager::instance) {
        ads->rewardNo = 1;
        ads->ShowRewardedVideo();
    }
}

void UIManagerCar::GetAds500() {
    AdManager* ads = AdManager::instance;
    // Without a ready ad this leaves the cash panel open, so the player still sees why the
    // purchase failed.
    if (!ads || !ads->IsRewardedAdReady()) return;
    ads->rewardNo = 1;
    Show(notENoughCashPanel, false);
    ads->ShowRewardedVideo();
}

void UIManagerCar::OnClickInventoryButton() {
    PlaySound("tap");
    // During the tour this button gives no more than its tap sound; the shop is then reached
    // through OpenMonitor, which sets up the guided opening.
    if (!keys::IsDone(keys::MonitorTutorialFinished)) return;
    Show(monitorShopPanel, true);
    OnClickMonitorMainButton(0);
}

void UIManagerCar::OnClickLeaseConfirm() {
    PlaySound("tap");
    if (AdManager* ads = AdManager::instance) ads->ShowInterstitialAd();
    Show(monitorShopPanel, true);
    CheckShopTutorial();
}

void UIManagerCar::TestMonitorButton() {
    Show(monitorShopPanel, false);
    // With this flag saved, ShopTourSection returns -1 and the guided holds are no longer applied.
    rs::PlayerPrefs::SetInt(keys::TutorialFinishedCar, 1);
}

void UIManagerCar::OpenExternalLink(const std::string& link) {
    PlaySound("tap");
    rs::WebOpener::OpenURL(link);
}

// ---------------------------------------------------------------- the monitor

void UIManagerCar::OpenMonitor() {
    PlaySound("tap");
    GameManager* gm = GameManager::instance;
    if (gm && gm->currentGunInHand) {
        // The tool's sound is stopped here because OnClickDisableSpray ends the particles and the
        // bubble but not the sound.
        StopSound(gm->currentGunInHand->audioName);
        OnClickDisableSpray();
    }
    Show(monitorShopPanel, true);
    Show(giftNotice, false);  // the shop shows what the money buys
    if (!keys::IsDone(keys::MonitorTutorialFinished)) MonitorOpening();
    OnClickMonitorMainButton(0);
}

// ---------------------------------------------------------------- the guided first visit

void UIManagerCar::MonitorOpening() {
    if (!otherShopButtons.empty()) Pressable(otherShopButtons[0], false);
    if (!foamGuns.empty()) {
        Pressable(foamGuns[0], true);
        StartGlow(ImageOf(foamGuns[0]), GlowCOlor, 0.8f, true);
    }
    EnbaleInstructionPanel("Purchase Foam Gun");
}

void UIManagerCar::GlowSectionButton(int no) {
    if (no < 0) return;
    if (rs::Button* b = At(monitorSmallButtons, static_cast<size_t>(no)))
        StartGlow(b->gameObject()->GetComponent<rs::Image>(), GlowCOlor, 0.8f, true);
}

void UIManagerCar::StopSectionButtonGlow(int no) {
    if (no < 0) return;
    rs::Button* b = At(monitorSmallButtons, static_cast<size_t>(no));
    rs::Image* image = b ? b->gameObject()->GetComponent<rs::Image>() : nullptr;
    if (!image) return;
    rs::Tweens::Kill(image);
    // Section buttons have a colour of their own, which StopGlow would replace with white.
    image->color = sectionButtonColor;
}

void UIManagerCar::GiveFirstVisitMoney(int amount) {
    AddDoller(amount);
    if (giftText) giftText->SetText("+$" + std::to_string(amount) + " to buy your wash tools");
    Show(giftNotice, true);
}

int UIManagerCar::ShopTourSection() {
    // Either flag ends the tour, whatever the three tool flags say.
    if (keys::IsDone(keys::TutorialFinishedCar) || keys::IsDone(keys::MonitorTutorialFinished)) return -1;
    // The first unset flag in the order foam, water, dryer decides: with foam set and water not,
    // the section is 1. AfterSelection sets the flags in this same order.
    if (!keys::IsDone(keys::TutorialFoamGunPurchase)) return 0;
    if (!keys::IsDone(keys::TutorialWaterGunPurchase)) return 1;
    if (!keys::IsDone(keys::TutorialDryerGunPurchase)) return 2;
    return 3;
}

void UIManagerCar::HoldShopToGuidedStep() {
    const int section = ShopTourSection();
    if (section < 0) return;
    // Section 3 has no button of its own, so it is held at 2, the dryer section.
    const size_t open = static_cast<size_t>(std::min(section, 2));
    for (size_t i = 0; i < monitorSmallButtons.size(); ++i) Pressable(monitorSmallButtons[i], i == open);
    // A visit left between two steps: the way on is the next section's button.
    if (section == 1 || section == 2) GlowSectionButton(section);
    // Starts at 1 because the first foam gun is where the tour begins. Water and dryer tools are
    // held without exception, until CheckShopTutorial frees the first of the kind as its section
    // opens.
    for (size_t i = 1; i < foamGuns.size(); ++i) Pressable(foamGuns[i], false);
    for (auto* list : {&waterGuns, &dryerGuns})
        for (auto& b : *list) Pressable(b, false);
    if (otherShopButtons.size() > 1) Pressable(otherShopButtons[1], false);  // the next-section arrow
}

void UIManagerCar::CheckShopTutorial() {
    const int section = ShopTourSection();
    // After the tour this undoes the holds: section buttons, tools and the other shop buttons all
    // become pressable.
    if (section < 0) {
        for (auto& b : otherShopButtons) Pressable(b, true);
        for (auto& b : monitorSmallButtons) Pressable(b, true);
        for (auto* list : {&foamGuns, &waterGuns, &dryerGuns})
            for (auto& b : *list) Pressable(b, true);
        return;
    }
    for (auto& b : otherShopButtons) Pressable(b, false);
    auto only = [this](std::vector<rs::Ref<rs::Button>>& list, const char* text) {
        EnbaleInstructionPanel(text);
        // The whole list is held first and then its first tool released, so the result does not
        // depend on what was pressable before.
        for (auto& b : list) Pressable(b, false);
        if (!list.empty()) {
            Pressable(list[0], true);
            StartGlow(ImageOf(list[0]), GlowCOlor, 0.8f, true);
        }
    };
    if (section == 0) {
        // The section buttons are set here for the foam step alone; for water and dryer they stay
        // as AfterSelection or HoldShopToGuidedStep left them.
        for (size_t i = 0; i < monitorSmallButtons.size(); ++i) Pressable(monitorSmallButtons[i], i == 0);
        only(foamGuns, "Purchase the foam gun");
    } else if (section == 1) {
        only(waterGuns, "Purchase the water gun");
    } else if (section == 2) {
        only(dryerGuns, "Purchase the Dryer gun");
    }
}

void UIManagerCar::AfterPurchaseHint() {
    // Despite their names, these flags are set when a tool is selected, not bought. Right after
    // the first purchase the foam flag is still unset, so the hint asks for the foam gun to be
    // selected. With all three set there is no hint.
    if (!keys::IsDone(keys::TutorialFoamGunPurchase))
        EnbaleInstructionPanel("Select the Foam Gun");
    else if (!keys::IsDone(keys::TutorialWaterGunPurchase))
        EnbaleInstructionPanel("Select the water Gun");
    else if (!keys::IsDone(keys::TutorialDryerGunPurchase))
        EnbaleInstructionPanel("Select the Dryer Gun");
}

void UIManagerCar::AfterSelection() {
    auto sections = [this](bool a, bool b, bool c) {
        bool on[3] = {a, b, c};
        for (size_t i = 0; i < monitorSmallButtons.size() && i < 3; ++i) Pressable(monitorSmallButtons[i], on[i]);
    };
    // Each call takes at most one step, as marking a flag inside its branch does not lead into the
    // next one. The step is read from the flags, not from the tool just selected, so it relies on
    // the shop offering the current step's tool alone.
    if (!keys::IsDone(keys::TutorialFoamGunPurchase)) {
        keys::MarkDone(keys::TutorialFoamGunPurchase);
        EnbaleInstructionPanel("Go to Water Gun Section");
        if (!foamGuns.empty()) StopGlow(ImageOf(foamGuns[0]));
        // Just the next section's button can be pressed, so the way on is through
        // OpenMonitorGunPanels, which releases that section's first tool.
        sections(false, true, false);
        GlowSectionButton(1);
    } else if (!keys::IsDone(keys::TutorialWaterGunPurchase)) {
        keys::MarkDone(keys::TutorialWaterGunPurchase);
        EnbaleInstructionPanel("Go to Dryer Gun Section");
        if (!waterGuns.empty()) StopGlow(ImageOf(waterGuns[0]));
        sections(false, false, true);
        StopSectionButtonGlow(1);
        GlowSectionButton(2);
    } else if (!keys::IsDone(keys::TutorialDryerGunPurchase)) {
        EnbaleInstructionPanel("Start Cleaning the Car");
        keys::MarkDone(keys::TutorialDryerGunPurchase);
        if (!dryerGuns.empty()) StopGlow(ImageOf(dryerGuns[0]));
        for (int i = 0; i < 3; ++i) StopSectionButtonGlow(i);
        for (auto& b : otherShopButtons) Pressable(b, true);
        // The water list sets the pace for all three kinds, so foam and dryer tools are freed up
        // to its length. The section buttons stop one short of it: with four water guns, i = 0, 1
        // and 2 free the three sections.
        for (size_t i = 0; i < waterGuns.size(); ++i) {
            Pressable(waterGuns[i], true);
            if (rs::Button* d = At(dryerGuns, i)) d->interactable = true;
            if (rs::Button* f = At(foamGuns, i)) f->interactable = true;
            if (i + 1 < waterGuns.size())
                if (rs::Button* s = At(monitorSmallButtons, i)) s->interactable = true;
        }
        if (!keys::IsDone(keys::MonitorTutorialFinished)) {
            Show(allSetPanel, true);
            // From here ShopTourSection returns -1 and the inventory button opens the shop. The
            // flag also keeps the all-set panel from being shown again.
            keys::MarkDone(keys::MonitorTutorialFinished);
        }
        Show(inventoryButton, true);
        Show(footsteps, false);
        Show(monitorShopPanel, false);
    }
}

void UIManagerCar::TutorialChangeGunGlow() {
    GameManager* gm = GameManager::instance;
    // The tool button keeps pulsing through a first wash and is left alone once the tutorial or
    // the final stage is done. Without a GameManager the saved flag alone decides.
    if (keys::IsDone(keys::TutorialFinishedCar) || (gm && gm->finalModeDone)) return;
    StartGlow(ToolButtonImage(), GlowCOlor, 0.5f, false);
}
