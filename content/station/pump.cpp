// The pump on its island with its two upgrade looks, the nozzle on its holder and the hose, the
// canopy over the pump lane, the price sign by the road, and the divider that keeps queued cars
// in the lane.
#include "content/art.h"
#include "content/build.h"
#include "content/station/layout.h"
#include "content/station/pieces.h"
#include "content/station/station_parts.h"
#include "core/game_controller.h"
#include "platform/render/hose.h"
#include "platform/render/shapes.h"
#include "station/item.h"
#include "station_ui/road_sign.h"
#include "content/ui_build.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {
namespace L = layout;
using rs::Vec3;

namespace {

// The pump's hose under `parent`, `count` tubes from the pump to the nozzle wherever it is (on
// its holder, in the player's hand, in a car).
void BuildHose(rs::Transform* parent, rs::Transform* from, rs::Transform* to, int count = 14) {
    rs::GameObject* h = Node("Hose", parent);
    auto* hose = h->AddComponent<rs::Hose>();
    hose->from = from;
    hose->to = to;
    auto tube = rs::MakeCylinder(0.035f, 1.0f, 8);
    for (int i = 0; i < count; ++i) {
        rs::GameObject* s = rs::NewGameObject("HoseTube", nullptr);
        AddMesh(s, tube, Art().rubber, false);
        hose->segments.push_back(s->transform());
    }
}

// The words on the roadside sign, seen from the road: the station's name over what it sells at
// which price (a litre pays 4 dollars at an exact filling).
void RoadSignFace(rs::Transform* root, Vec3 at) {
    rs::GameObject* holder = Node("RoadSignFace", root, at);
    rs::GameObject* canvasObj = rs::NewUiObject("RoadSignDisplay", holder->transform());
    auto* canvas = canvasObj->AddComponent<rs::Canvas>();
    canvas->renderMode = rs::RenderMode::WorldSpace;
    canvasObj->GetComponent<rs::RectTransform>()->sizeDelta = {220, 300};
    canvasObj->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    rs::Transform* face = canvasObj->transform();
    rs::Text* name =
        UiLabel("RoadSignName", {face, {0.5f, 0.5f}, {0, 102}, {200, 70}}, "ROADSIDE", style::Heading.Size(44));
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 12;
    name->resizeTextMaxSize = 44;
    name->keepEveryCharacter = false;
    canvasObj->AddComponent<RoadSignName>()->label = name;
    const rs::Color ink = rs::Color::Hex(0x1d2630), red = rs::Color::Hex(0xc8261e);
    struct Row {
        const char* what;
        const char* price;
    } rows[] = {{"FUEL", "$4.00/L"}, {"SHOP", "OPEN"}};
    for (int i = 0; i < 2; ++i) {
        float y = 25.0f - static_cast<float>(i) * 85.0f;
        UiLabel(std::string("RoadSignItem") + rows[i].what, {face, {0.5f, 0.5f}, {0, y + 14}, {180, 28}}, rows[i].what,
                style::Strong.Size(24).In(ink));
        UiLabel(std::string("RoadSignPrice") + rows[i].what, {face, {0.5f, 0.5f}, {0, y - 12}, {180, 34}},
                rows[i].price, style::Strong.Size(32).In(red));
    }
}

}  // namespace

void BuildPump(rs::Transform* root, StationControllers& c) {
    const Palette& a = Art();
    Block("PumpIsland", root, L::kPumpIsland + Vec3{0, 0.1f, 0}, {6.0f, 0.2f, 1.4f}, a.curb, true, true);
    rs::GameObject* pump = Node("Pump", root, L::kPumpIsland + Vec3{0, 0.2f, 0});
    AddMesh(Node("Body", pump->transform(), {0, 0.9f, 0}), Box({1.0f, 1.8f, 0.6f}), a.plasticWhite);
    AddMesh(Node("Top", pump->transform(), {0, 1.9f, 0}), Box({1.1f, 0.25f, 0.7f}), a.plasticRed);
    AddMesh(Node("Screen", pump->transform(), {0, 1.35f, -0.31f}), Box({0.6f, 0.3f, 0.02f}), a.screenOn);
    AddMesh(Node("Stripe", pump->transform(), {0, 0.4f, -0.31f}), Box({1.0f, 0.12f, 0.02f}), a.plasticRed);
    AddBox(pump, {1.0f, 2.0f, 0.6f}, {0, 1.0f, 0});
    // A press on the pump does what a press on its nozzle does: takes it, or hangs it back while
    // it is carried (in hand it is out of the aim's way).
    pump->AddComponent<Item>(ItemType::GASPUMP);
    // Pump upgrade looks: index 1 is the standard pump's trim, index 2 a premium one.
    rs::GameObject* upgrade1 = Node("PumpUpgrade1", pump->transform());
    AddMesh(Node("Badge", upgrade1->transform(), {0, 1.65f, -0.31f}), Box({0.5f, 0.12f, 0.02f}), a.plasticYellow);
    upgrade1->SetActive(false);
    rs::GameObject* upgrade2 = Node("PumpUpgrade2", pump->transform());
    AddMesh(Node("Crown", upgrade2->transform(), {0, 2.15f, 0}), Box({1.2f, 0.2f, 0.8f}), a.steelBright);
    upgrade2->SetActive(false);
    c.gc->allPumpUpgrades = {nullptr, upgrade1, upgrade2};
    rs::GameObject* holder = Node("NozzleHolder", pump->transform(), {0.35f, 1.05f, -0.38f});
    AddMesh(Node("Hook", holder->transform(), {0, -0.05f, 0.03f}), Box({0.12f, 0.1f, 0.1f}), a.metalDark);
    c.gc->_pipePlace = holder->transform();
    // The nozzle: grip, lever and spout, pointing along its forward.
    {
        StaticScope moving(false);
        rs::GameObject* pipe = Node("Nozzle", root, holder->transform()->position());
        pipe->layer = kLayerInteract;
        {
            rs::MeshBuilder mb;
            mb.Add(rs::MakeBox({0.07f, 0.16f, 0.22f}), {0, -0.04f, 0}, {}, {1, 1, 1}, rs::Color::Hex(0x2a2d30));
            mb.Add(rs::MakeBox({0.08f, 0.08f, 0.16f}), {0, 0.04f, 0.12f}, {}, {1, 1, 1}, rs::Color::Hex(0xd8372b));
            mb.Add(rs::MakeCylinder(0.025f, 0.22f, 8), {0, 0.03f, 0.28f}, rs::Quat::Euler(80, 0, 0), {1, 1, 1},
                   rs::Color::Hex(0xc7ced4));
            AddMesh(pipe, mb.Build("nozzle"), a.plasticWhite);
        }
        AddBox(pipe, {0.3f, 0.35f, 0.55f}, {0, 0, 0.1f});
        pipe->AddComponent<Item>(ItemType::GASPUMP);
        c.gc->_pipe = pipe;
        rs::GameObject* hoseEnd = Node("HoseEnd", pipe->transform(), {0, -0.08f, -0.12f});
        rs::GameObject* hoseStart = Node("HoseStart", pump->transform(), {0.5f, 1.45f, -0.2f});
        BuildHose(root, hoseStart->transform(), hoseEnd->transform());
    }
    // Canopy: roof on four pillars with a red band.
    Prop("CanopyRoof", root, Box({14.0f, 0.5f, 9.0f}), a.canopyWhite, L::kCanopy + Vec3{0, 5.2f, 0});
    Prop("CanopyBand", root, Box({14.1f, 0.35f, 9.1f}), a.canopyStripe, L::kCanopy + Vec3{0, 4.85f, 0});
    for (float dx : {-6.0f, 6.0f})
        for (float dz : {-3.8f, 3.6f})
            Block("CanopyPillar", root, L::kCanopy + Vec3{dx, 2.5f, dz}, {0.45f, 5.0f, 0.45f}, a.metalGrey, true, true);
    Prop("PriceSign", root, Box({2.2f, 3.0f, 0.3f}), a.signRed, {-24.0f, 2.6f, -13.5f});
    Block("PriceSignPost", root, {-24.0f, 0.6f, -13.5f}, {0.3f, 1.2f, 0.3f}, a.metalDark);
    for (int i = 0; i < 2; ++i)
        Prop("PriceLine", root, Box({1.9f, 0.62f, 0.05f}), a.plasticWhite, {-24.0f, 2.85f - i * 0.85f, -13.68f});
    RoadSignFace(root, {-24.0f, 2.6f, -13.72f});

    // Cars keep to the pump lane: an invisible divider north of the island (for the nav mesh only,
    // the player walks through it) stops a queued car from going round the one at the pump.
    AddObstacle(Node("LaneDivider", root, {0, 0.5f, -4.6f}), {30.0f, 1.0f, 1.2f});
}

}  // namespace content
