#include "content/station/computer.h"
#include "content/ui_build.h"
#include "platform/ui/text.h"

namespace content {

void BuildShopTabs(GameController*, UIManagerGas*, rs::Transform* decorPage, rs::Transform* marketPage) {
    for (rs::Transform* page : {decorPage, marketPage})
        UiLabel("ComingSoon", page, {0.5f, 0.5f}, {0, 0}, {1200, 120}, "The shop opens soon.", 56,
                rs::Color(1, 1, 1, 0.7f), rs::TextAnchor::MiddleCenter, true);
}

}  // namespace content
