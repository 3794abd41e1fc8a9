#include "content/content.h"

#include <cstdlib>

#include "content/art.h"
#include "content/carwash/car_meshes.h"
#include "content/carwash/carwash_scene.h"
#include "content/carwash/probes.h"
#include "content/house_ads.h"
#include "content/icons.h"
#include "content/interface_icons.h"
#include "content/pad_roles.h"
#include "content/sounds/clip_library.h"
#include "content/start/probes.h"
#include "content/start/start_scene.h"
#include "content/station/probes.h"
#include "content/station/station_parts.h"
#include "platform/automation/commands.h"
#include "platform/object/object_refs.h"
#include "platform/loop/scene.h"
#include "platform/ui/screen_keyboard.h"

namespace content {

void RegisterScenes() {
    rs::SceneManager::Register(kStartScene, "Start", BuildStartScene);
    // The station's slow parts are its made-by-code materials and pictures: a load in the
    // background makes them one a frame while the start scene's bar moves.
    // Everything the station makes once (the steps' materials and pictures, its interface icons,
    // the shop's goods) is made on workers as soon as a load of it starts.
    rs::SceneManager::Register(kStationScene, "Station", BuildStationScene, {[] { Art(); }, [] { UiIcons(); }},
                               {[] { Art(); }, [] { UiIcons(); }, [] { StationInterfaceIcons(); },
                                [] { PrepareShopLook(); }});
    // The car wash's slow part is its cars' meshes and pictures.
    rs::SceneManager::Register(kCarWashScene, "CarWash", BuildCarWashScene, {[] { Art(); }, [] { UiIcons(); },
                                                                             [] { WashCarModels(); }});
    InstallHouseAdCards();
    InstallPadRoles();
    rs::ScreenKeyboard::SetKeySprite([] { return UiIcons().panel; });
}

void RegisterProbes(rs::CommandTable& commands, HoldWhileSweeping sweep) {
    // Objects renamed from the spellings of the first releases, still accepted by their old names
    // in this release (docs/automation.md).
    rs::SetFormerNames({
        {"AgreeMorgageButton", "AgreeMortgageButton"},
        {"MorgageNoticeCloseButton", "MortgageNoticeCloseButton"},
        {"MorgageNoticePage", "MortgageNoticePage"},
        {"MorgageNoticePanel", "MortgageNoticePanel"},
        {"DollerRewardFlight", "DollarRewardFlight"},
        {"DollerReward", "DollarReward"},
        {"DollerText", "DollarText"},
        {"DollerText2", "DollarText2"},
        {"DollerText3", "DollarText3"},
        {"FloatingWasteDoller", "FloatingWasteDollar"},
        {"Get100DollerButton", "Get100DollarButton"},
        {"EquiptmentPanel", "EquipmentPanel"},
    });
    RegisterStationProbes(commands);
    commands.Add("spray", [sweep = std::move(sweep)](const rs::CommandLine& l) { return sweep(l, CarWashFireButton); });
    // The start scene's and the car wash's probes are lists of fields, answered as one object each.
    auto fields = [](ProbeFields (*probe)()) {
        return [probe](const rs::CommandLine& l) {
            rs::JsonObject o = rs::CommandOk(l.words[0]);
            for (auto& [key, value] : probe()) o.Raw(key, value);
            return o.str();
        };
    };
    commands.Add("ads", fields(AdsProbe));
    commands.Add("loading", fields(LoadingProbe));
    commands.Add("carwash", [probe = fields(CarWashProbe)](const rs::CommandLine& l) {
        const auto& w = l.words;
        if (w.size() == 1) return probe(l);
        long long n = -1;
        if (w.size() == 3 && w[1] == "car") {
            char* end = nullptr;
            n = std::strtoll(w[2].c_str(), &end, 10);
            if (w[2].empty() || *end != '\0') n = -1;
        }
        if (w.size() != 3 || w[1] != "car") return rs::CommandError(w[0], "usage: carwash [car N]");
        if (n < 0 || n > 1000 || !CarWashChooseCar(static_cast<int>(n)))
            return rs::CommandError(w[0], "no wash car number '" + w[2] + "'");
        return rs::CommandOk(w[0]).Int("carNo", n).str();
    });
}

void PrepareInBackground(int buildIndex) { rs::SceneManager::PrepareInBackground(buildIndex); }

void AfterFirstFrame() {
    // No sound is asked for before the first frame, and one asked for while it is made waits for
    // its own recipe only.
    content::ClipLibrary::StartGameClips();
    // The start scene goes on to the station: what the station's load would make (a step a frame
    // under the bar, and the rest in its switch) is made meanwhile, and the load then finds it
    // done. (A load asked for already started it.)
    if (rs::SceneManager::GetActiveSceneIndex() == kStartScene && rs::SceneManager::loadingIndex() < 0)
        PrepareInBackground(kStationScene);
}

}  // namespace content
