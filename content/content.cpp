#include "content/content.h"

#include "content/art.h"
#include "content/carwash/carwash_scene.h"
#include "content/carwash/car_meshes.h"
#include "content/house_ads.h"
#include "content/icons.h"
#include "content/start/start_scene.h"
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

}  // namespace content
