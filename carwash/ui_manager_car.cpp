/*
 * Drives the wash side of the scene's interface: the instruction banner, the start of a wash, the
 * spray of the tool in hand, the reward and completion panels, and the glows and help card that
 * follow the stages. Awake claims the shared instance and hooks the ad reward, and Start then
 * reads saved progress and sets up the shop. Later control comes mainly from button handlers,
 * which look up GameManager::instance at the press and take the car, tool and stage flags from it.
 * Banner changes go through EnbaleInstructionPanel and HideInstructionPanel, because both also
 * refresh the shop's copy.
 */
#include "carwash/ui_manager_car.h"

#include "ads/ad_manager.h"
#include "carwash/car_system_child.h"
#include "carwash/game_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/loop/settings.h"
#include "platform/object/show.h"
#include "platform/object/singleton.h"
#include "platform/object/transform.h"
#include "platform/render/particle_system.h"
#include "platform/services/web_opener.h"
#include "platform/store/player_prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/loading_panel.h"
#include "scenes/sound_manager.h"

namespace {
using rs::Show;
void Interstitial() {
    if (AdManager* ads = AdManager::instance) ads->ShowInterstitialAd();
}
// Hides and stops every particle system of a tool: its sprays and its bubble.
void StopSprays(GunProperties* gun) {
    if (!gun) return;
    for (auto& ps : gun->waterParticles) {
        if (!ps) continue;
        ps->Stop(true);
        // The system is left inactive, so OnClickEnableSpray has to activate it again before Play.
        ps->gameObject()->SetActive(false);
    }
    gun->StopBubble();
}
std::string Number(float v) {
    // Whole amounts lose their decimals: 150.0f becomes "150", while 12.5f becomes "12.500000",
    // since to_string writes six places. The amount must fit a long long for the cast to be
    // defined.
    long long whole = static_cast<long long>(v);
    if (static_cast<float>(whole) == v) return std::to_string(whole);
    return std::to_string(v);
}
}  // namespace

void UIManagerCar::Awake() {
    if (!rs::TakeInstance(instance, this)) return;
    // A watched ad's $100 goes into the stored money; the shop spends its own copy, so it
    // reloads that at once rather than at its next purchase (which it would refuse meanwhile).
    AdRewards::moneyStored = [] {
        // The callback captures nothing and looks instance up when it is called, so it does
        // nothing while no controller is registered.
        if (instance) instance->CheckDoller();
    };
}

void UIManagerCar::OnDestroy() {
    // A controller that does not hold the instance must leave the hook alone, or its destruction
    // would unhook the one in use.
    if (!rs::LeaveInstance(instance, this)) return;
    AdRewards::moneyStored = nullptr;
}

void UIManagerCar::Start() {
    // Saved progress is read here, at the scene's first frame, not while the scene is built: a
    // script (or a test) can prepare it between the two, as in the station.
    HoldShopToGuidedStep();
    rewardHomes_ = game::RewardHomes::Of(RewardFlight());
    GetQuality();
    OnClickMonitorMainButton(0);
    // equptmentPanelCounter starts at -1, so this step brings it to 0 and the shop begins on the
    // foam section.
    OnClickNextEquipt();
    CheckDoller();
    if (keys::IsDone(keys::MonitorTutorialFinished)) Show(inventoryButton, true);
}

void UIManagerCar::GetQuality() {
    // The saved 1, 2 or 3 becomes level 0, 1 or 2. With nothing saved, 2 is stored and level 1
    // set; a value outside 1 to 3 leaves the current level as it is.
    if (!rs::PlayerPrefs::HasKey(keys::quality)) rs::PlayerPrefs::SetInt(keys::quality, 2);
    int q = rs::PlayerPrefs::GetInt(keys::quality);
    if (q >= 1 && q <= 3) rs::QualitySettings::SetQualityLevel(q - 1);
}

// ---------------------------------------------------------------- the wash

void UIManagerCar::EnbaleInstructionPanel(const std::string& text) {
    Show(instructionPanel, true);
    if (instructionText) instructionText->SetText(text);
    // Copied last, because the copy reads both the panel's active flag and the new text.
    CopyInstructionToShop();
}

void UIManagerCar::HideInstructionPanel() {
    Show(instructionPanel, false);
    CopyInstructionToShop();
}

void UIManagerCar::CopyInstructionToShop() {
    // An empty text counts as no banner, so the shop never shows an empty box.
    bool up = instructionPanel && instructionPanel->activeSelf() && instructionText && !instructionText->text().empty();
    if (up && shopInstructionText) shopInstructionText->SetText(instructionText->text());
    Show(shopInstructionBox, up);
}

void UIManagerCar::StartCleaning() {
    if (!keys::IsDone(keys::TutorialFinishedCar)) EnbaleInstructionPanel("Select foam Gun");
    if (GameManager* gm = GameManager::instance) {
        gm->CheckGunCarCombinations();
        gm->HighlightCurrentCar();
        // While GameOver is set, CurrentHelpStep reports a car waiting for its wash; clearing it
        // lets the help card follow the stages.
        gm->GameOver = false;
    }
    Show(carWashButtons, true);
    TutorialChangeGunGlow();
}

void UIManagerCar::OnClickStartCleaning() {
    PlaySound("tap");
    Interstitial();
    // As the use key on the car does: the banner's "Accept the Car!" is done with, and the car
    // no longer offers USE (a use there would start the wash again and say "Select foam Gun" in
    // the middle of a later stage).
    HideInstructionPanel();
    if (GameManager* gm = GameManager::instance)
        if (CarSystem* car = gm->currentCar.get())
            for (auto& m : car->carModes)
                if (m)
                    if (auto* c = m->GetComponent<CarSystemChild>()) c->cleanStarted = true;
    // Comes after the banner is hidden, since on a first visit this puts up the next instruction,
    // which hiding afterwards would wipe out.
    StartCleaning();
}

void UIManagerCar::EnableFloatingRewardPanel(float dollerReward, float xpReward) {
    game::FlyReward(RewardFlight(), rewardHomes_, Number(dollerReward), Number(xpReward));
}

game::RewardParts UIManagerCar::RewardFlight() const {
    return {floatingRewardPanel, dollerRewardText, xpRewardText, dollerRewardRect, xpRewardRect};
}

void UIManagerCar::OpenCarWashCompletePanel(rs::SpritePtr sprite, int paid) {
    Show(carWashCompletePanel, true);
    if (washRewardText) washRewardText->SetText("+$" + std::to_string(paid));
    if (washedCarImage && sprite) washedCarImage->sprite = std::move(sprite);
}

void UIManagerCar::OnClickWashComplete() {
    Interstitial();
    StartCoroutine(LoadScene_Corotine(1));
}

rs::Routine UIManagerCar::LoadScene_Corotine(int index) { co_await LoadingPanel::SmoothedLoad(index, nullptr); }

void UIManagerCar::OnClickPause() {
    Show(pausePanel, true);
}

void UIManagerCar::OnClickSoundOnOff(bool soundOn) {
    PlaySound("tap");
    rs::AudioListener::volume = soundOn ? 1.0f : 0.0f;
}

// ---------------------------------------------------------------- tools and the spray

rs::Image* UIManagerCar::ToolButtonImage() const {
    // GetChild(0) needs a child to exist. The null returned otherwise is ignored by StartGlow and
    // StopGlow.
    if (!carWashButtons || carWashButtons->transform()->childCount() == 0) return nullptr;
    return carWashButtons->transform()->GetChild(0)->gameObject()->GetComponent<rs::Image>();
}

void UIManagerCar::StartGlow(rs::Image* image, rs::Color color, float seconds, bool easeInQuad) {
    if (!image) return;
    // An earlier pulse on the same image has to end first, or two tweens would write its colour in
    // turn.
    rs::Tweens::Kill(image);
    // The pulse has no end of its own, so the lambdas hold a Ref and test it at each use instead
    // of keeping a raw pointer to an image that may be gone.
    rs::Ref<rs::Image> img(image);
    rs::Tweens::To([img] { return img ? img->color : rs::Color::White(); },
                   [img](rs::Color c) {
                       if (img) img->color = c;
                   },
                   color, seconds)
        .SetTarget(image)
        .SetEase(easeInQuad ? rs::Ease::InQuad : rs::Ease::OutQuad)
        .SetLoops(-1, rs::LoopType::Yoyo);
}

void UIManagerCar::StopGlow(rs::Image* image) {
    if (!image) return;
    // Killed before the colour is reset, or the pulse would write over the white again.
    rs::Tweens::Kill(image);
    image->color = rs::Color::White();
}

void UIManagerCar::StopToolButtonGlow() {
    StopGlow(ToolButtonImage());
}

void UIManagerCar::OnClickToolSelectionPanel() {
    PlaySound("tap");
    Show(toolSelectionPanel, true);
    GameManager* gm = GameManager::instance;
    if (!gm || keys::IsDone(keys::TutorialFinishedCar)) return;
    auto icon = [](const std::vector<rs::Ref<rs::GameObject>>& list, int no) -> rs::Image* {
        if (no < 0 || no >= static_cast<int>(list.size()) || !list[static_cast<size_t>(no)]) return nullptr;
        return list[static_cast<size_t>(no)]->GetComponent<rs::Image>();
    };
    rs::Image* foam = icon(gm->foamTools, gm->currentFoamGunNo);
    rs::Image* water = icon(gm->waterTools, gm->currentWaterGunNo);
    rs::Image* dryer = icon(gm->dryerTools, gm->currentDryerGunNo);
    // The running stage picks the icon, and icons of earlier stages are reset because they may
    // still pulse from the last time the panel was open. With foam done and water not, foam turns
    // white and water pulses.
    if (!gm->firstModeDone) {
        StartGlow(foam, GlowCOlor, 0.5f, false);
    } else if (!gm->secondModeDone) {
        StopGlow(foam);
        StartGlow(water, GlowCOlor, 0.5f, false);
    } else if (!gm->finalModeDone) {
        StopGlow(foam);
        StopGlow(water);
        StartGlow(dryer, GlowCOlor, 0.5f, false);
    }
}

void UIManagerCar::OnClickEnableSpray() {
    PlaySound("tap");
    GameManager* gm = GameManager::instance;
    GunProperties* gun = gm ? gm->currentGunInHand.get() : nullptr;
    if (!gun) return;  // nothing in hand: the fire button has nothing to fire
    washerRunning = true;
    // ChangeSpray arrives here with the other spray still playing, so everything stops before the
    // chosen one starts.
    StopSprays(gun);
    PlaySound(gun->audioName);
    if (sprayNo >= 0 && sprayNo < static_cast<int>(gun->waterParticles.size())) {
        if (rs::ParticleSystem* ps = gun->waterParticles[static_cast<size_t>(sprayNo)].get()) {
            ps->gameObject()->SetActive(true);
            ps->Play();
        }
    }
}

void UIManagerCar::OnClickDisableSpray() {
    washerRunning = false;
    GameManager* gm = GameManager::instance;
    StopSprays(gm ? gm->currentGunInHand.get() : nullptr);
}

void UIManagerCar::ChangeSpray() {
    PlaySound("tap");
    GameManager* gm = GameManager::instance;
    GunProperties* gun = gm ? gm->currentGunInHand.get() : nullptr;
    // Switching needs exactly two sprays. sprayNo goes 0, 1, 0, and the switch also starts the
    // spray, even if none was running.
    if (!gun || gun->waterParticles.size() != 2) return;
    sprayNo = sprayNo == 0 ? 1 : 0;
    OnClickEnableSpray();
}

void UIManagerCar::OnClickEyeButton() {
    PlaySound("tap");
    if (GameManager* gm = GameManager::instance) gm->EyeGlowCurrentCar();
    ShowHelp();
}

UIManagerCar::HelpStep UIManagerCar::CurrentHelpStep() const {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->currentCar) return kHelpShop;
    // The order of the tests matters: finalModeDone comes before GameOver, so a finished wash
    // reads as done whatever GameOver holds. With GameOver clear, foam done and water not, the
    // result is kHelpWater.
    if (gm->finalModeDone) return kHelpDone;
    if (gm->GameOver) return kHelpStart;
    if (!gm->firstModeDone) return kHelpFoam;
    if (!gm->secondModeDone) return kHelpWater;
    return kHelpDryer;
}

void UIManagerCar::ShowHelp() {
    if (!helpPanel) return;
    const HelpStep step = CurrentHelpStep();
    // The step indexes both text arrays, which are sized by kHelpSteps, so a new step must be
    // added ahead of that last enumerator.
    if (helpTitle) helpTitle->SetText(helpTitles[step]);
    if (helpText) helpText->SetText(helpSteps[step]);
    helpPanel->SetActive(true);
}
