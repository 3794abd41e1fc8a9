// Waste lying about the shop at the first start, and the container behind the house's east side
// where the player throws it, with its guide marker.
#include <string>

#include "content/art.h"
#include "content/build.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"
#include "platform/render/shapes.h"
#include "station/item.h"
#include "station/player_controller_gas.h"

namespace content {
using rs::Vec3;

rs::GameObject* BuildTrash(rs::Transform* root, rs::Transform* house, StationControllers& c) {
    const Palette& a = Art();
    {
        StaticScope movingTrash(false);
        rs::GameObject* trash = Node("Trash", house);
        const Vec3 trashSpots[] = {{-5, 0, 9}, {-2.5f, 0, 12}, {0.5f, 0, 14.5f}, {5, 0, 13}, {-6.5f, 0, 16}};
        int n = 0;
        for (Vec3 p : trashSpots) {
            ++n;
            rs::GameObject* piece = Node("TrashPiece" + std::to_string(n), trash->transform(), p, {0, n * 47.0f, 0});
            piece->layer = kLayerInteract;
            if (n % 2) {
                AddMesh(Node("Box", piece->transform(), {0, 0.2f, 0}, {0, 0, 8}), Box({0.5f, 0.35f, 0.4f}),
                        a.trashBrown);
                AddBox(piece, {0.6f, 0.5f, 0.5f}, {0, 0.25f, 0});
            } else {
                AddMesh(Node("Paper", piece->transform(), {0, 0.15f, 0}), rs::MakeSphere(0.22f, 7, 5), a.trashGrey);
                // The can leans on the paper: one heap is one piece, where two things apart
                // looked like two pieces and the second press took nothing.
                AddMesh(Node("Can", piece->transform(), {0.2f, 0.08f, 0.06f}, {90, 0, 30}),
                        rs::MakeCylinder(0.07f, 0.25f, 8), a.plasticRed);
                AddBox(piece, {0.7f, 0.4f, 0.5f}, {0.1f, 0.2f, 0});
            }
            piece->AddComponent<Item>(ItemType::TRASH);
        }
        c.gc->transhParent = trash;
        c.hands->maximumTransCount = n;
    }
    rs::GameObject* bin =
        Block("WasteContainer", root, {15.0f, 0.7f, 10.0f}, {2.0f, 1.4f, 1.4f}, a.plasticGreen, true, true);
    Prop("BinLid", bin->transform(), Box({2.1f, 0.1f, 1.5f}), a.metalDark, {0, 0.75f, 0}, {-12, 0, 0});
    rs::GameObject* mission = Node("TrashMissionPoint", root, {15.0f, 0, 8.2f});
    Marker(mission);
    mission->SetActive(false);
    c.gc->trashMissionPoint = mission;
    return bin;
}

}  // namespace content
