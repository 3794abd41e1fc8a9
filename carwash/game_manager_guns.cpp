// The tools in hand: which model of each kind is in use, taking a kind into the hand, and which
// layer of the car accepts paint.
#include "carwash/game_manager.h"
#include "carwash/ui_manager_car.h"
#include "platform/paint/paintable.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "progress/pref_keys.h"
#include "scenes/sound_manager.h"

namespace {
// Entry `no` of `list`, or null when there is none.
rs::Ref<GunProperties> Model(const std::vector<rs::Ref<GunProperties>>& list, int no) {
    // Stored numbers come from saved preferences and may not fit the list: with four models, -1 or
    // 4 gives null instead of reading outside it.
    if (no < 0 || no >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(no)];
}
void ShowAt(const std::vector<rs::Ref<rs::GameObject>>& list, int no, bool on) {
    if (no < 0 || no >= static_cast<int>(list.size()) || !list[static_cast<size_t>(no)]) return;
    list[static_cast<size_t>(no)]->SetActive(on);
}
void ShowGun(const rs::Ref<GunProperties>& gun, bool on) {
    if (!gun) return;
    gun->gameObject()->SetActive(on);
    if (!on) gun->StopBubble();
}
void EnableList(std::vector<rs::Ref<rs::Paintable>>& list, bool on) {
    for (auto& p : list)
        if (p) p->SetEnabled(on);
}
}  // namespace

// Each kind's number and model change together or not at all: a missing key, a missing rig or a
// number without a model leaves both as they were. The list is passed as a member pointer, so one
// lambda serves all three kinds.
void GameManager::GetCurrentGuns() {
    Character* rig = _character.get();
    auto load = [rig](std::string_view key, int& no, rs::Ref<GunProperties>& current,
                      std::vector<rs::Ref<GunProperties>> Character::*list) {
        if (!rs::PlayerPrefs::HasKey(key)) return;
        int stored = rs::PlayerPrefs::GetInt(key);
        rs::Ref<GunProperties> model = rig ? Model(rig->*list, stored) : nullptr;
        if (!model) return;  // a number no model answers to keeps the one in use
        no = stored;
        current = model;
    };
    load(keys::FoamGunSelected, currentFoamGunNo, currentFoamGun, &Character::foamGuns);
    load(keys::WaterGunSelected, currentWaterGunNo, currentWaterGun, &Character::waterGuns);
    load(keys::DryerGunSelected, currentDryerGunNo, currentDryerGun, &Character::dryerGuns);
    // Icons 0 to 3 of each kind go off before the chosen one comes on, so an earlier choice does
    // not stay lit. ShowAt skips entries a shorter list lacks.
    for (int n = 0; n < 4; ++n) {
        ShowAt(waterTools, n, false);
        ShowAt(foamTools, n, false);
        ShowAt(dryerTools, n, false);
    }
    ShowAt(waterTools, currentWaterGunNo, true);
    ShowAt(foamTools, currentFoamGunNo, true);
    ShowAt(dryerTools, currentDryerGunNo, true);
}

void GameManager::ChangeGun(int no) {
    PlaySound("tap");
    UIManagerCar* ui = UIManagerCar::instance;
    if (ui) ui->sprayNo = 0;
    // Must come before SelectGun, which replaces currentGunInHand; afterwards the old tool's sound
    // name would be out of reach.
    if (currentGunInHand) StopSound(currentGunInHand->audioName);
    // Set before the two calls below, since SelectGun and CheckGunCarCombinations both read it.
    currentGunInHandNo = no;
    if (ui && ui->toolSelectionPanel) ui->toolSelectionPanel->SetActive(false);
    SelectGun();
    CheckGunCarCombinations();
    if (ui && !keys::IsDone(keys::TutorialFinishedCar)) ui->StopToolButtonGlow();
    if (ui && ui->carWashButtons && ui->carWashButtons->transform()->childCount() > 1)
        ui->carWashButtons->transform()->GetChild(1)->gameObject()->SetActive(true);
}

// A tool can be taken in any stage; the stage only decides whether the guided hint appears. A
// number outside 0 to 2, such as the initial -1, changes nothing.
void GameManager::SelectGun() {
    UIManagerCar* ui = UIManagerCar::instance;
    bool guided = !keys::IsDone(keys::TutorialFinishedCar);
    rs::Ref<GunProperties> shown;
    rs::SpritePtr fire;
    switch (currentGunInHandNo) {
        case 0:
            if (guided && !firstModeDone && ui) ui->EnbaleInstructionPanel("Foam the car");
            shown = currentFoamGun;
            if (ui) fire = ui->foamFireSprite;
            break;
        case 1:
            if (guided && firstModeDone && !secondModeDone && ui) ui->EnbaleInstructionPanel("wash the car");
            shown = currentWaterGun;
            if (ui) fire = ui->waterfireSprite;
            break;
        case 2:
            if (guided && secondModeDone && !finalModeDone && ui) ui->EnbaleInstructionPanel("dry the car");
            shown = currentDryerGun;
            if (ui) fire = ui->dryerFireSprite;
            break;
        default: return;
    }
    if (ui && ui->fireButtonImage && fire) {
        ui->fireButtonImage->sprite = fire;
        // Undoes the 0.35 fade that StageReset leaves on the button.
        ui->fireButtonImage->color = rs::Color::White();
    }
    // The chosen tool is left out of the hiding, so taking the same one again does not switch it
    // off or stop its bubbles.
    for (auto* gun : {&currentFoamGun, &currentWaterGun, &currentDryerGun})
        if (*gun != shown) ShowGun(*gun, false);
    ShowGun(shown, true);
    currentGunInHand = shown;
}

// The stage conditions exclude one another, so at most one layer accepts paint. With foam done and
// water not, kind 1 opens the foamed layer, while kind 0 or 2 leaves all three closed. It has to
// run again whenever a stage flag or the kind in hand changes, as StageReset and ChangeGun do.
void GameManager::CheckGunCarCombinations() {
    CarSystem* car = currentCar.get();
    if (!car) return;
    bool foamStage = !firstModeDone;
    bool waterStage = firstModeDone && !secondModeDone;
    bool dryerStage = firstModeDone && secondModeDone && !finalModeDone;
    EnableList(car->dirtPaintables, foamStage && currentGunInHandNo == 0);
    EnableList(car->foamPaintables, waterStage && currentGunInHandNo == 1);
    EnableList(car->wetPaintables, dryerStage && currentGunInHandNo == 2);
}
