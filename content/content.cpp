#include "content/content.h"

#include "content/art.h"
#include "content/carwash/carwash_scene.h"
#include "content/carwash/car_meshes.h"
#include "content/carwash/probes.h"
#include "content/house_ads.h"
#include "content/icons.h"
#include "content/start/probes.h"
#include "content/start/start_scene.h"
#include "content/station/probes.h"
#include "platform/automation/commands.h"
#include "platform/loop/scene.h"

namespace content {

void RegisterScenes() {
    rs::SceneManager::Register(kStartScene, "Start", BuildStartScene);
    // The station's slow parts are its made-by-code materials and pictures: a load in the
    // background makes them one a frame while the start scene's bar moves.
    rs::SceneManager::Register(kStationScene, "Station", BuildStationScene, {[] { Art(); }, [] { UiIcons(); }});
    // The car wash's slow part is its cars' meshes and pictures.
    rs::SceneManager::Register(kCarWashScene, "CarWash", BuildCarWashScene, {[] { Art(); }, [] { UiIcons(); },
                                                                             [] { WashCarModels(); }});
    InstallHouseAdCards();
}

void RegisterProbes(rs::CommandTable& commands) {
    RegisterStationProbes(commands);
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
    commands.Add("carwash", fields(CarWashProbe));
}

}  // namespace content
