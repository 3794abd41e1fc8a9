#include "content/content.h"

#include "platform/loop/scene.h"

namespace content {

void RegisterScenes() {
    rs::SceneManager::Register(kStationScene, "Station", BuildStationScene);
}

}  // namespace content
