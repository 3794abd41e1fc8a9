// The car wash scene (build index 2): a closed wash bay with the car in the middle facing the
// entrance, the tool-shop computer in the corner by the entrance, hose reels and lights on the
// walls, and the player with every tool model in hand (one shown at a time).
#include "content/carwash/carwash_scene.h"

#include <cmath>

#include "carwash/game_manager.h"
#include "carwash/gun_properties.h"
#include "carwash/player_controller_car.h"
#include "carwash/spray_nozzle.h"
#include "carwash/ui_manager_car.h"
#include "content/art.h"
#include "content/build.h"
#include "content/carwash/car_pictures.h"
#include "content/carwash/carwash_ui.h"
#include "content/carwash/wash_cars.h"
#include "content/sounds.h"
#include "content/sounds/clip_library.h"
#include "core/game_controller.h"
#include "platform/input/first_person_controller.h"
#include "platform/object/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/hose.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shapes.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"

namespace content {

// Builds the wash scene from code: a bay, a player carrying twelve tools, and the objects that run
// the visit and its interface. BuildCarWashScene calls the helpers in a fixed order, since
// BuildBay returns the spawn points, the screen material and the footprints, BuildPlayer needs a
// spawn point and returns the rig, and the manager and interface are wired from both. A tool is
// known by its kind (0 to 2) and model (0 to 3). The same two numbers index the price table, the
// looks and the rig's gun lists, so all of them must keep one order.
const WashToolInfo& WashTool(int kind, int number) {
    static const WashToolInfo tools[3][4] = {
        {{"foamgun1", "Foam Gun", 250},
         {"foamgun2", "Foam Lance", 600},
         {"foamgun3", "Foam Cannon", 1200},
         {"foamgun4", "Snow Foam Pro", 2000}},
        {{"watergun1", "Water Gun", 300},
         {"watergun2", "Pressure Washer", 700},
         {"watergun3", "Turbo Washer", 1300},
         {"watergun4", "Jet Master", 2200}},
        {{"drygun1", "Dryer", 350},
         {"drygun2", "Air Blower", 800},
         {"drygun3", "Twin Blower", 1400},
         {"drygun4", "Storm Dryer", 2400}},
    };
    // Both indices are clamped, so a bad request gets the nearest entry instead of reading outside
    // the table: WashTool(5, -1) gives tools[2][0], the "Dryer". The table is static, so the
    // reference stays valid after the call.
    return tools[kind < 0 ? 0 : (kind > 2 ? 2 : kind)][number < 0 ? 0 : (number > 3 ? 3 : number)];
}

namespace {
using rs::Color;
using rs::Vec3;

// Each call makes a separate material, so changing one later leaves the others as they were. The
// computer's screen relies on this.
rs::MaterialPtr Plain(const char* name, Color c, float smooth = 0.3f, bool unlit = false) {
    auto m = std::make_shared<rs::Material>();
    m->name = name;
    m->color = c;
    m->smoothness = smooth;
    m->unlit = unlit;
    return m;
}

// ---------------------------------------------------------------- the bay

// A hose of `count` tubes hanging between two points.
void WallHose(rs::Transform* parent, rs::Transform* from, rs::Transform* to, int count) {
    rs::GameObject* h = Node("Hose", parent);
    auto* hose = h->AddComponent<rs::Hose>();
    hose->from = from;
    hose->to = to;
    hose->slack = 0.8f;
    auto tube = rs::MakeCylinder(0.03f, 1.0f, 8);
    for (int i = 0; i < count; ++i) {
        rs::GameObject* s = rs::NewGameObject("HoseTube", nullptr);
        AddMesh(s, tube, Art().rubber, false);
        hose->segments.push_back(s->transform());
    }
}

// What later steps need from the bay. The transforms and the footprints are plain pointers to
// scene objects and own nothing; the screen material is shared.
struct Bay {
    rs::Transform* tutorialSpawn;
    rs::Transform* normalSpawn;
    rs::MaterialPtr screen;
    rs::GameObject* footsteps;
};

Bay BuildBay() {
    const Palette& a = Art();
    Bay bay{};
    rs::GameObject* root = rs::NewGameObject("WashBay");
    rs::Transform* r = root->transform();
    {
        // Lives only until the closing brace, so the reels, hoses, desk and footprints made
        // further down fall outside it.
        StaticScope still;
        // The slab is 0.2 thick and centred at -0.1, which puts its top at y = 0. Every height
        // below is measured from there.
        Block("Floor", r, {0, -0.1f, 0}, {16, 0.2f, 18}, Tiled(a.concrete, {16, 18}, 2.0f));
        Block("WallLeft", r, {-8, 2.2f, 0}, {0.3f, 4.4f, 18}, Tiled(a.wallCream, {18, 4.4f}, 3.0f));
        Block("WallRight", r, {8, 2.2f, 0}, {0.3f, 4.4f, 18}, Tiled(a.wallCream, {18, 4.4f}, 3.0f));
        Block("WallBack", r, {0, 2.2f, -9}, {16, 4.4f, 0.3f}, Tiled(a.wallCream, {16, 4.4f}, 3.0f));
        // Each front piece is 5 wide and centred at 5.5, so it covers x from 3 to 8 on its side.
        // That leaves an entrance 6 wide, which the lintel spans from 3.4 up to 4.4.
        Block("WallFrontLeft", r, {-5.5f, 2.2f, 9}, {5, 4.4f, 0.3f}, a.wallCream);
        Block("WallFrontRight", r, {5.5f, 2.2f, 9}, {5, 4.4f, 0.3f}, a.wallCream);
        Block("Lintel", r, {0, 3.9f, 9}, {6, 1.0f, 0.3f}, a.wallTrim);
        Prop("Ceiling", r, rs::MakeBox({16, 0.2f, 18}), a.metalGrey, {0, 4.5f, 0});
        // A band of blue tiles along the walls, where the splashes land.
        for (float s : {-1.0f, 1.0f})
            Prop("Splashband", r, rs::MakeBox({0.04f, 1.2f, 17.6f}), a.plasticBlue, {s * 7.83f, 0.6f, 0});
        // The wall's inner face is at z = -8.85 (9 less half of 0.3). A band 0.04 thick centred at
        // -8.83 touches that face and stands 0.04 into the room; the side bands do the same at x =
        // 7.83.
        Prop("SplashbandBack", r, rs::MakeBox({15.6f, 1.2f, 0.04f}), a.plasticBlue, {0, 0.6f, -8.83f});
        // The drain: a steel grate across the bay in front of the car, and one behind it.
        for (float z : {3.4f, -3.4f}) {
            Prop("DrainChannel", r, rs::MakeBox({5.0f, 0.02f, 0.36f}), a.metalDark, {0, 0.005f, z});
            // Sixteen bars 0.32 apart run from -2.4 to -2.4 + 15 * 0.32 = 2.4, centred on the
            // channel. Their tops reach 0.0245 against the channel's 0.015, so the two surfaces
            // don't coincide.
            for (int i = 0; i < 16; ++i)
                Prop("DrainBar", r, rs::MakeBox({0.04f, 0.025f, 0.34f}), a.steelBright,
                     {-2.4f + static_cast<float>(i) * 0.32f, 0.012f, z});
        }
        // Floor markings of the car's place.
        for (float s : {-1.0f, 1.0f})
            Prop("BayLine", r, rs::MakeBox({0.12f, 0.01f, 6.0f}), a.laneYellow, {s * 1.6f, 0.004f, 0});
        // Lights: long panels on the ceiling.
        auto lamp = Plain("wash-lamp", Color::Hex(0xfffbea), 0.1f, true);
        // At 4.38 and 0.06 thick, a panel reaches up to 4.41, just inside the ceiling whose
        // underside is at 4.4, so no gap shows above it.
        for (float x : {-3.5f, 3.5f})
            for (float z : {-4.5f, 0.0f, 4.5f})
                Prop("CeilingLight", r, rs::MakeBox({0.5f, 0.06f, 2.4f}), lamp, {x, 4.38f, z});
    }
    // Hose reels on both walls, a hose hanging from each.
    for (float s : {-1.0f, 1.0f}) {
        // Cylinders stand along Y, so the quarter turn about Z lays the reel's axis along X,
        // across the side wall.
        rs::GameObject* reel = Node("HoseReel", r, {s * 7.6f, 1.8f, -2.5f}, {0, 0, 90});
        AddMesh(reel, rs::MakeCylinder(0.45f, 0.3f, 20), a.plasticYellow);
        AddMesh(Node("Hub", reel->transform(), {0, 0.17f, 0}), rs::MakeCylinder(0.12f, 0.06f, 12), a.metalDark);
        // The hose ends are empty nodes at 7.45, the reel's room-side face (7.6 less half of its
        // 0.3), so the hose hangs in front of the reel and not through it.
        rs::GameObject* from = Node("HoseFrom", r, {s * 7.45f, 1.4f, -2.5f});
        rs::GameObject* hook = Node("HoseHook", r, {s * 7.6f, 1.3f, -0.8f});
        AddMesh(hook, rs::MakeBox({0.3f, 0.08f, 0.08f}), a.metalGrey);
        rs::GameObject* to = Node("HoseTo", r, {s * 7.45f, 1.25f, -0.8f});
        WallHose(r, from->transform(), to->transform(), 12);
        AddMesh(Node("HoseNozzle", to->transform(), {0, -0.15f, 0}), rs::MakeCylinder(0.05f, 0.3f, 8), a.plasticRed);
    }
    // The tool-shop computer: a desk by the entrance with a glowing screen.
    rs::GameObject* desk = Node("ComputerDesk", r, {-6.2f, 0, 6.0f}, {0, 90, 0});
    Block("Desk", desk->transform(), {0, 0.45f, 0}, {1.8f, 0.9f, 0.8f}, a.woodShelf);
    bay.screen = Plain("wash-monitor", Color::Hex(0x2a6fb0), 0.6f, true);
    // The glow starts black. The game manager later receives this same material together with the
    // glow colour, so the screen must keep this instance and not a copy.
    bay.screen->SetColor("_EmissionColor", Color(0, 0, 0, 1));
    rs::GameObject* monitor = Node("Monitor", desk->transform(), {0, 1.35f, 0.1f});
    // The tag, the layer and the box all sit on this one object, and the screen and stand are bare
    // children. Moving one of them to a child would separate what is hit from what identifies it.
    monitor->tag = "Monitor";
    monitor->layer = kLayerInteract;
    AddMesh(monitor, rs::MakeBox({1.0f, 0.62f, 0.06f}), a.metalDark);
    // The casing's front is at 0.03 and the screen spans 0.03 to 0.04, so it lies on the casing
    // without sinking in.
    AddMesh(Node("Screen", monitor->transform(), {0, 0, 0.035f}), rs::MakeBox({0.92f, 0.54f, 0.01f}), bay.screen);
    AddMesh(Node("Stand", monitor->transform(), {0, -0.36f, -0.04f}), rs::MakeBox({0.08f, 0.2f, 0.08f}), a.metalDark);
    // Larger than the casing on every side (1.1 by 0.8 against 1.0 by 0.62), so a ray passing just
    // beside the monitor still hits it.
    AddBox(monitor, {1.1f, 0.8f, 0.3f});
    // Where the player stands: at the entrance, facing the car; on the first visit by the desk.
    bay.normalSpawn = Node("NormalPlayerSpawnPoint", r, {1.5f, 0, 6.5f}, {0, 180, 0})->transform();
    // A yaw of 0 looks along +Z, so -100 looks along -X and slightly toward -Z, which is roughly
    // where the desk lies from here.
    bay.tutorialSpawn = Node("PlayerTutorialSpawnPoint", r, {-2.5f, 0, 7.5f}, {0, -100, 0})->transform();
    // Standing places beside the car, for reaching the far side.
    Node("WashSpotLeft", r, {-2.8f, 0, 0}, {0, 90, 0});
    // The yaw turns each of these places toward the car at the origin: from x = 2.8, -90 looks
    // along -X. The returned nodes aren't kept, so their names are what tells them apart.
    Node("WashSpotRight", r, {2.8f, 0, 0}, {0, -90, 0});
    Node("WashSpotFront", r, {0, 0, 4.4f}, {0, 180, 0});
    Node("WashSpotBack", r, {0, 0, -4.4f}, {0, 0, 0});
    // Footprints from the first-visit spot to the desk.
    bay.footsteps = Node("FootSteps", r);
    auto foot = rs::MakeBox({0.18f, 0.01f, 0.32f});
    Vec3 fromP{-2.8f, 0, 7.4f}, toP{-5.4f, 0, 6.1f};
    for (int i = 0; i < 8; ++i) {
        // Dividing by 7, one less than the count, puts the first print on fromP and the eighth
        // exactly on toP.
        float u = static_cast<float>(i) / 7.0f;
        Vec3 p = rs::Lerp(fromP, toP, u);
        // With x first and z second, atan2 gives the angle from +Z that yaw uses. Here atan2(-2.6,
        // -1.3) is about -117 degrees, so the prints point toward the desk.
        float yaw = std::atan2(toP.x - fromP.x, toP.z - fromP.z) * rs::kRad2Deg;
        // Left and right feet alternate by a shift in z alone, which is close enough to sideways
        // because the path runs mostly along x.
        float side = (i % 2) ? 0.14f : -0.14f;
        AddMesh(Node("Footprint", bay.footsteps->transform(), {p.x, 0.01f, p.z + side}, {0, yaw, 0}), foot, a.footprint,
                false);
    }
    bay.footsteps->SetActive(false);
    return bay;
}

// ---------------------------------------------------------------- the tools

struct ToolLook {
    Color body, trim;
    const char* sound;
    Color sprayStart, sprayEnd;
};

// Indexed by kind: foam, water, dryer. Each spray ends in its starting colour with alpha 0, so it
// fades out without changing hue.
const ToolLook kLooks[3] = {
    {Color::Hex(0xf2b705), Color::Hex(0x30343a), content::kSpraySoundFoam, Color(1, 1, 1, 0.95f), Color(1, 1, 1, 0)},
    {Color::Hex(0x2f9fd8), Color::Hex(0x23272c), content::kSpraySoundWater, Color(0.7f, 0.88f, 1, 0.8f),
     Color(0.7f, 0.88f, 1, 0)},
    {Color::Hex(0xd9473a), Color::Hex(0x2c2f33), content::kSpraySoundDryer, Color(1, 1, 1, 0.35f), Color(1, 1, 1, 0)},
};

// Sets only how the spray looks; cleaning is set on the nozzle in Tool. A water particle covers
// about 9 * 0.32 = 2.9 units in its life, while the nozzle's range starts at 5, so changing one
// doesn't change the other.
rs::ParticleSystem* SprayParticles(rs::GameObject* g, int kind, bool fan) {
    auto* ps = g->AddComponent<rs::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startColor = kLooks[kind].sprayStart;
    ps->endColor = kLooks[kind].sprayEnd;
    ps->startSpeed = kind == 2 ? 7.0f : 9.0f;
    ps->startLifetime = 0.32f;
    ps->startSize = kind == 0 ? 0.07f : 0.05f;
    ps->endSizeFactor = kind == 0 ? 4.0f : 3.0f;
    ps->coneAngle = fan ? 12.0f : 3.0f;
    ps->coneRadius = 0.02f;
    ps->emissionRate = kind == 2 ? 90.0f : 160.0f;
    ps->gravityModifier = kind == 2 ? 0.0f : 0.25f;
    // At 160 particles a second living 0.32 seconds, about 51 are alive at once, well under this
    // cap. Raising the rate or lifetime a lot would run into it.
    ps->maxParticles = 220;
    // Gives a different seed for each kind and pattern, from 7 for the foam jet to 14 for the
    // dryer fan, so a jet and a fan don't repeat each other's scatter.
    ps->seed = static_cast<uint32_t>(7 + kind * 3 + (fan ? 1 : 0));
    return ps;
}

// Kind 0 makes slow, long-lived foam and any other kind makes quick splashes, so it must not be
// called for the dryer. The object isn't made under the tool, so it doesn't move with the hands.
rs::ParticleSystem* Bubbles(int kind) {
    rs::GameObject* g = rs::NewGameObject(kind == 0 ? "FoamBubbles" : "WaterSplash");
    auto* ps = g->AddComponent<rs::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startColor = kind == 0 ? Color(1, 1, 1, 0.95f) : Color(0.8f, 0.92f, 1, 0.8f);
    ps->endColor = kind == 0 ? Color(0.95f, 0.95f, 1, 0) : Color(0.8f, 0.92f, 1, 0);
    ps->startSpeed = kind == 0 ? 0.5f : 1.6f;
    ps->startLifetime = kind == 0 ? 1.2f : 0.4f;
    ps->startSize = kind == 0 ? 0.09f : 0.04f;
    ps->endSizeFactor = kind == 0 ? 1.6f : 0.6f;
    ps->coneAngle = 70;
    ps->coneRadius = 0.12f;
    ps->emissionRate = kind == 0 ? 60 : 90;
    ps->gravityModifier = kind == 0 ? 0.05f : 0.8f;
    ps->randomness = 0.5f;
    g->SetActive(false);
    return ps;
}

// One model: a body, a tank (bigger on better models), a barrel and a grip.
GunProperties* Tool(rs::Transform* hands, rs::Transform* aim, int kind, int n) {
    const ToolLook& look = kLooks[kind];
    const WashToolInfo& info = WashTool(kind, n);
    rs::GameObject* g = Node(info.title, hands);
    auto body = Plain("tool-body", look.body, 0.5f);
    auto trim = Plain("tool-trim", look.trim, 0.3f);
    // Sizes grow with the model: the body runs from 0.28 to 0.40 long. The fan, barrel and muzzle
    // are placed from this length, so they follow if it changes.
    float len = 0.28f + 0.04f * static_cast<float>(n);
    AddMesh(Node("GunBody", g->transform(), {0, 0, 0.02f}), rs::MakeBox({0.09f, 0.11f, len}), body, false);
    AddMesh(Node("GunGrip", g->transform(), {0, -0.1f, -0.05f}, {-15, 0, 0}), rs::MakeBox({0.06f, 0.16f, 0.07f}), trim,
            false);
    // The player's gloved hand round the grip and the sleeve behind it: the tool is held.
    static const rs::MaterialPtr glove = Plain("tool-glove", Color::Hex(0x3f6f4f), 0.2f);
    // Static, like the glove, so all twelve tools share one material, while body and trim are made
    // anew for each tool.
    static const rs::MaterialPtr sleeve = Plain("tool-sleeve", Color::Hex(0x2b3440), 0.1f);
    // Uses the grip's own position and tilt. Move the two together, or the hand comes off the
    // grip.
    rs::GameObject* hand = Node("GunHand", g->transform(), {0, -0.1f, -0.05f}, {-15, 0, 0});
    AddMesh(Node("Fist", hand->transform(), {0.004f, -0.005f, 0.006f}), rs::MakeCapsule(0.048f, 0.15f, 10, 3), glove,
            false);
    AddMesh(Node("Thumb", hand->transform(), {-0.035f, 0.05f, 0.03f}, {70, 0, 20}), rs::MakeCapsule(0.018f, 0.08f, 8, 2),
            glove, false);
    AddMesh(Node("Sleeve", hand->transform(), {0.02f, -0.12f, -0.16f}, {-60, 0, 8}), rs::MakeCylinder(0.06f, 0.34f, 12),
            sleeve, false);
    if (kind == 2) {
        AddMesh(Node("GunFan", g->transform(), {0, 0.02f, len * 0.5f + 0.02f}, {90, 0, 0}),
                rs::MakeCylinder(0.075f + 0.01f * static_cast<float>(n), 0.06f, 16), trim, false);
    } else {
        AddMesh(Node("GunTank", g->transform(), {0, 0.1f + 0.01f * static_cast<float>(n), -0.02f}),
                rs::MakeCylinder(0.05f + 0.012f * static_cast<float>(n), 0.12f + 0.02f * static_cast<float>(n), 14),
                kind == 0 ? Plain("foam-tank", Color(1, 1, 1, 1), 0.6f) : body, false);
    }
    // The barrel starts at half the body's length, but the body is centred at 0.02, so the
    // barrel's first 0.02 is inside it and no gap shows.
    float barrel = 0.16f + 0.05f * static_cast<float>(n);
    AddMesh(Node("GunBarrel", g->transform(), {0, 0.02f, len * 0.5f + barrel * 0.5f}, {90, 0, 0}),
            rs::MakeCylinder(0.016f, barrel, 8), trim, false);
    auto* gun = g->AddComponent<GunProperties>();
    gun->audioName = look.sound;
    // Just past the barrel's tip: 0.14 + 0.16 + 0.02 = 0.32 for the first model and 0.20 + 0.31 +
    // 0.02 = 0.53 for the last.
    float muzzle = len * 0.5f + barrel + 0.02f;
    // The jet on every model, the fan from the second model on; better models reach further and
    // clean faster.
    for (int p = 0; p < (n == 0 ? 1 : 2); ++p) {
        // The jet is added first, so it is entry 0 of waterParticles and the fan, where there is
        // one, is entry 1. The first model's list has a single entry.
        bool fan = p == 1;
        rs::GameObject* s = Node(fan ? "Fan" : "Jet", g->transform(), {0, 0.02f, muzzle}, {-2, 0, 0});
        rs::ParticleSystem* ps = SprayParticles(s, kind, fan);
        auto* nozzle = s->AddComponent<SprayNozzle>();
        // The aim is the camera and not the muzzle, so spraying follows the middle of the view
        // although the tool is held off to the right.
        nozzle->aim = aim;
        nozzle->range = 5.0f + static_cast<float>(n);
        nozzle->rays = fan ? SprayNozzle::FanPattern(12, 26) : SprayNozzle::JetPattern(8, 4);
        // The fan trades power for width: on the last model its radius is 0.35 and its strength
        // 0.54, against 0.44 and 0.7 for the jet.
        nozzle->settings.radius = fan ? 0.26f + 0.03f * static_cast<float>(n) : 0.32f + 0.04f * static_cast<float>(n);
        nozzle->settings.strength = fan ? 0.3f + 0.08f * static_cast<float>(n) : 0.4f + 0.1f * static_cast<float>(n);
        nozzle->settings.hardness = 0.7f;
        // Every layer except the player's own and the ignore-raycast one, so the spray isn't
        // stopped by the body of the player holding it.
        nozzle->layerMask = ~(1 << kLayerPlayer) & ~(1 << kLayerIgnoreRaycast);
        gun->waterParticles.push_back(ps);
        s->SetActive(false);
    }
    if (kind != 2) gun->bubble = Bubbles(kind);
    g->SetActive(false);
    return gun;
}

struct Player {
    rs::GameObject* root;
    rs::Transform* camera;
    Character* rig;
};

Player BuildPlayer(rs::Transform* at) {
    // The controller switches the walker on once the player stands in place.
    const WalkingBody body = BuildWalkingBody(at, 64.0f, 200.0f);
    rs::GameObject* p = body.root;
    rs::GameObject* cam = body.camera;
    // Held low on the right, the muzzle turned in toward the middle of the view, small enough to
    // leave the car in view and clear of the wash buttons at the right edge.
    rs::GameObject* hands = Node("Hands", cam->transform(), {0.2f, -0.235f, 0.56f}, {6, -9, 0});
    hands->transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
    auto* rig = p->AddComponent<Character>();
    for (int n = 0; n < 4; ++n) {
        // Pushing in model order makes the list index the model number, which the choice of
        // starting guns in BuildCarWashScene relies on.
        rig->foamGuns.push_back(Tool(hands->transform(), cam->transform(), 0, n));
        rig->waterGuns.push_back(Tool(hands->transform(), cam->transform(), 1, n));
        rig->dryerGuns.push_back(Tool(hands->transform(), cam->transform(), 2, n));
    }
    // The tools are drawn over the world, so walking up to the car never pushes them into it.
    rs::MeshRenderer::SetViewModel(hands, true);
    auto* pc = p->AddComponent<PlayerControllerCar>();
    // The interface copies this ray point and mask into its wash guide, so both must be set before
    // BuildCarWashUi runs.
    pc->_mainRayPoint = cam->transform();
    pc->layerMask = ~(1 << kLayerPlayer) & ~(1 << kLayerIgnoreRaycast);
    return {p, cam->transform(), rig};
}

}  // namespace

void BuildCarWashScene() {
    rs::GameObject* sun = Node("Sun", nullptr, {0, 30, 0}, {65, 30, 0});
    auto* light = sun->AddComponent<rs::Light>();
    light->intensity = 0.95f;
    light->shadowStrength = 0.45f;

    Bay bay = BuildBay();
    Player player = BuildPlayer(bay.normalSpawn);

    rs::GameObject* soundObj = rs::NewGameObject("SoundManager");
    soundObj->AddComponent<SoundManager>()->sounds = GameSounds();
    // The carrier of the visit normally comes from the station; a run started here makes its own.
    rs::NewGameObject("CarWashSystem")->AddComponent<CarWashSystem>();

    rs::GameObject* gmObj = rs::NewGameObject("GameManager");
    auto* gm = gmObj->AddComponent<GameManager>();
    gm->_character = player.rig;
    // Entry 0 is the basic model of each kind. BuildPlayer always fills the three lists with four
    // tools, so these reads are in range.
    gm->currentFoamGun = player.rig->foamGuns[0];
    gm->currentWaterGun = player.rig->waterGuns[0];
    gm->currentDryerGun = player.rig->dryerGuns[0];
    gm->playerTutorialSpawnPoint = bay.tutorialSpawn;
    gm->normalPlayerSpawnPoint = bay.normalSpawn;
    gm->playerController = player.root;
    gm->monitorGlowMaterial = bay.screen;
    gm->monitorMaterialGlowColor = Color::Hex(0xffd23f);
    std::vector<rs::Template> cars = WashCarTemplates();
    for (size_t i = 0; i < cars.size(); ++i) {
        rs::Template base = cars[i];
        // The template and number are captured by value because the car is made when this function
        // is called later, after the local list is gone. The number also picks the clean picture,
        // so the templates must keep the order that WashCarPicture uses.
        gm->_spawnableCars.push_back([base, i]() -> rs::GameObject* {
            rs::GameObject* car = base();
            // A car without a CarSystem is still returned, only without its finished picture.
            if (auto* cs = car->GetComponent<CarSystem>()) cs->washedSprite = WashCarPicture(i, false);
            return car;
        });
    }

    rs::GameObject* uiObj = rs::NewGameObject("UIManagerCar");
    auto* ui = uiObj->AddComponent<UIManagerCar>();
    ui->footsteps = bay.footsteps;
    // Comes last because it writes into the manager and the player controller and reads the
    // controller's ray settings, so all of them must exist by now.
    BuildCarWashUi(ui, gm, player.root->GetComponent<PlayerControllerCar>());
}

}  // namespace content
