#include "carwash/gun_stats.h"

#include "carwash/ui_manager_car.h"
#include "platform/object/show.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"

namespace {
using rs::Show;
}  // namespace

void GunStats::OnEnable() {
    if (checked_) return;
    checked_ = true;
    CheckUnlock();
}

// An entry is enabled as the scene is built, before its first frame: it draws itself from the
// store again then, so progress written in between (a script preparing the scene) is shown.
void GunStats::Start() { CheckUnlock(); }

void GunStats::CheckSelect() {
    std::string key = keys::ToolSelect(_name);
    int v = rs::PlayerPrefs::GetInt(key);
    if (!rs::PlayerPrefs::HasKey(key) || v == 0)
        selected = false;
    else if (v == 1)
        selected = true;
}

void GunStats::CheckUnlock() {
    unLocked = rs::PlayerPrefs::GetInt(keys::ToolPurchase(_name)) == 1;
    if (unLocked) {
        CheckSelect();
        if (_image) _image->sprite = selected ? selectSprite : deselectSprite;
        Show(selectedText, selected);
        Show(selectText, !selected);
        Show(buyText, false);
    } else {
        if (gunpriceText) gunpriceText->SetText("$" + std::to_string(gunPrice));
        if (_image) _image->sprite = deselectSprite;
        Show(buyText, true);
        Show(selectText, false);
        Show(selectedText, false);
    }
}

void GunStats::OnClickButton() {
    UIManagerCar* ui = UIManagerCar::instance;
    if (!ui) return;
    if (!unLocked)
        ui->EnableGunPurchasePanel(this);
    else if (!selected)
        ui->EnableGunSelectPanel(this);
}
