/*
 * Makes the shop's customers in code, from body meshes to behaviour. CustomerTemplates returns one
 * factory for each look, and calling a factory runs MakeCustomer, which builds the figure, adds
 * collider, agent and animator, and wires them into the Customer component with its emotes and
 * patience bar. The animation clips find body parts by path, so the node names and nesting set up
 * in Figure have to match those paths. Materials are shared between customers, and a running count
 * keeps their names apart. BuildCustomerNavMesh bakes the mesh for the agent type that
 * MakeCustomer assigns.
 */
#include "content/station/customers.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/build.h"
#include "content/station/pieces.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/raster.h"
#include "platform/render/shapes.h"
#include "platform/ui/image.h"
#include "shop/customer.h"
#include "shop/shop_readouts.h"
#include "station/item.h"

namespace content {
namespace {
using rs::Color;
using rs::Quat;
using rs::Vec3;

// One row describes one kind of customer. The colours are built into the meshes; hair also colours
// the cap when cap is set, and longHair has no effect then.
struct Look {
    const char* name;
    float height;  // scale of the whole figure
    Color shirt, trousers, skin, hair, shoes;
    bool cap;  // a cap instead of bare hair
    bool longHair;
};

// The factories from CustomerTemplates keep references to these rows, so the table has to outlive
// them, which its static storage ensures. A new row gives a new template without further changes.
const Look kLooks[] = {
    {"CustomerRed", 1.0f, Color::Hex(0xc8412f), Color::Hex(0x2c3e5c), Color::Hex(0xe8b894), Color::Hex(0x3a2618),
     Color::Hex(0x1f1f22), false, false},
    {"CustomerGreen", 0.93f, Color::Hex(0x3e9a5b), Color::Hex(0x6b5640), Color::Hex(0xb27a55), Color::Hex(0x15100c),
     Color::Hex(0xece8df), false, true},
    {"CustomerBlue", 1.06f, Color::Hex(0x3c6fb8), Color::Hex(0x24262a), Color::Hex(0x8a5a3c), Color::Hex(0x0e0b09),
     Color::Hex(0x6b3a22), true, false},
    {"CustomerYellow", 0.97f, Color::Hex(0xf0c23c), Color::Hex(0x3d5a80), Color::Hex(0xf1c9a5), Color::Hex(0xb5782a),
     Color::Hex(0x2b2b2b), false, true},
    {"CustomerPurple", 1.02f, Color::Hex(0x7d4fa8), Color::Hex(0x8c8c8c), Color::Hex(0xd49c76), Color::Hex(0x8c8c8c),
     Color::Hex(0x3b2417), true, false},
};

// Body proportions before a look's height scale.
constexpr float kLegLength = 0.82f;
// Used for the torso mesh, the shoulder and head positions and the collider's top, so a change
// here moves them all together.
constexpr float kTorsoHeight = 0.6f;
// The torso is 0.21 wide on each side (0.2 * 1.05) and an arm's radius is 0.062, so at 0.235 the
// arm sinks slightly into the torso and no gap shows at the shoulder.
constexpr float kShoulderX = 0.235f;

// Every body part of every customer shares this one material, made on the first call. The looks
// differ through the colours in their meshes, so a change to this material would show on all
// customers at once.
rs::MaterialPtr Skin() {
    static rs::MaterialPtr m = [] {
        auto p = std::make_shared<rs::Material>();
        p->name = "customer";
        p->smoothness = 0.25f;
        return p;
    }();
    return m;
}

void Part(rs::GameObject* g, const rs::MeshBuilder& mb, const std::string& name) {
    AddMesh(g, mb.Build(name), Skin());
}

// ---------------------------------------------------------------- the figure

// Root → Figure → Body (bobs) → LegL, LegR, Torso → ArmL, ArmR, Head. Each limb hangs from its
// pivot, so turning the pivot about x swings it.
rs::GameObject* Figure(rs::GameObject* root, const Look& look) {
    rs::GameObject* figure = Node("Figure", root->transform());
    // The scale sits on Figure and not on the root. What hangs on the root, such as the collider,
    // the emotes and the bar, is therefore not scaled and has to take look.height into account
    // itself.
    figure->transform()->SetLocalScale({look.height, look.height, look.height});
    rs::GameObject* body = Node("Body", figure->transform());
    for (float s : {-1.0f, 1.0f}) {
        // The pivot is at the hip, one leg length above the ground, and the meshes hang below it.
        rs::GameObject* leg = Node(s < 0 ? "LegL" : "LegR", body->transform(), {s * 0.1f, kLegLength, 0});
        rs::MeshBuilder mb;
        mb.Add(rs::MakeCapsule(0.08f, kLegLength, 8, 3), {0, -kLegLength * 0.5f + 0.04f, 0}, {}, Vec3::One(),
               look.trousers);
        // The shoe is 0.08 high and centred at -0.78, so its sole lies at -0.82, exactly on the
        // ground when the leg hangs straight.
        mb.Add(rs::MakeBox({0.12f, 0.08f, 0.24f}), {0, -kLegLength + 0.04f, 0.04f}, {}, Vec3::One(), look.shoes);
        Part(leg, mb, "customer-leg");
    }
    rs::GameObject* torso = Node("Torso", body->transform(), {0, kLegLength, 0});
    {
        rs::MeshBuilder mb;
        // This box in the trousers' colour covers the joint between the legs and the shirt.
        mb.Add(rs::MakeBox({0.34f, 0.16f, 0.21f}), {0, 0.03f, 0}, {}, Vec3::One(), look.trousers);
        mb.Add(rs::MakeCapsule(0.2f, kTorsoHeight, 10, 4), {0, kTorsoHeight * 0.5f + 0.04f, 0}, {}, {1.05f, 1, 0.62f},
               look.shirt);
        mb.Add(rs::MakeCylinder(0.05f, 0.1f, 8), {0, kTorsoHeight + 0.06f, 0}, {}, Vec3::One(), look.skin);
        Part(torso, mb, "customer-torso");
    }
    for (float s : {-1.0f, 1.0f}) {
        // The arms lean 6 degrees outward to stay clear of the body; the idle clip uses the same
        // -6 and 6 about z, so a change belongs in both places.
        rs::GameObject* arm = Node(s < 0 ? "ArmL" : "ArmR", torso->transform(),
                                   {s * kShoulderX, kTorsoHeight - 0.04f, 0}, {0, 0, s * 6.0f});
        rs::MeshBuilder mb;
        mb.Add(rs::MakeCapsule(0.062f, 0.34f, 8, 3), {0, -0.14f, 0}, {}, Vec3::One(), look.shirt);
        mb.Add(rs::MakeCapsule(0.05f, 0.32f, 8, 3), {0, -0.4f, 0}, {}, Vec3::One(), look.skin);
        mb.Add(rs::MakeSphere(0.058f, 8, 6), {0, -0.57f, 0.01f}, {}, Vec3::One(), look.skin);
        Part(arm, mb, "customer-arm");
    }
    rs::GameObject* head = Node("Head", torso->transform(), {0, kTorsoHeight + 0.2f, 0});
    {
        rs::MeshBuilder mb;
        mb.Add(rs::MakeSphere(0.125f, 12, 8), {0, 0, 0}, {}, {0.95f, 1.05f, 1}, look.skin);
        // Both branches put a flattened sphere slightly larger than the head over its top; the cap
        // adds a brim in front.
        if (look.cap) {
            mb.Add(rs::MakeSphere(0.13f, 12, 6), {0, 0.04f, -0.005f}, {}, {1, 0.7f, 1}, look.hair);
            mb.Add(rs::MakeBox({0.2f, 0.02f, 0.12f}), {0, 0.06f, 0.14f}, Quat::Euler(-8, 0, 0), Vec3::One(), look.hair);
        } else {
            mb.Add(rs::MakeSphere(0.132f, 12, 6), {0, 0.035f, -0.02f}, {}, {1, 0.75f, 1}, look.hair);
            if (look.longHair)
                mb.Add(rs::MakeBox({0.24f, 0.24f, 0.08f}), {0, -0.07f, -0.09f}, {}, Vec3::One(), look.hair);
        }
        // The eyes sit at z = 0.118, just proud of the head's curve. Face, brim and shoe tips all
        // lie toward +z, which makes that the figure's front.
        const Color eye = Color::Hex(0x1a1a1a);
        for (float s : {-1.0f, 1.0f})
            mb.Add(rs::MakeBox({0.028f, 0.03f, 0.01f}), {s * 0.045f, 0.01f, 0.118f}, {}, Vec3::One(), eye);
        // The nose is a shade darker than the skin so that it stands out from the face.
        mb.Add(rs::MakeBox({0.03f, 0.04f, 0.04f}), {0, -0.025f, 0.125f}, {}, Vec3::One(), look.skin * 0.92f);
        mb.Add(rs::MakeBox({0.06f, 0.012f, 0.01f}), {0, -0.07f, 0.115f}, {}, Vec3::One(), Color::Hex(0x8a3b34));
        Part(head, mb, "customer-head");
    }
    return figure;
}

// ---------------------------------------------------------------- moving like a person

const rs::AnimPart kLegL{"Figure/Body/LegL"};
// Paths start at the object that carries the Animator, the customer's root. Renaming or moving a
// node in Figure needs the same change here.
const rs::AnimPart kLegR{"Figure/Body/LegR"};
const rs::AnimPart kArmL{"Figure/Body/Torso/ArmL"};
const rs::AnimPart kArmR{"Figure/Body/Torso/ArmR"};
const rs::AnimPart kBody{"Figure/Body"};
const rs::AnimPart kTorso{"Figure/Body/Torso"};
const rs::AnimPart kHead{"Figure/Body/Torso/Head"};

// Wraps a pose function as a looping clip. The function gets the time within the clip, so it
// should give the same pose at 0 and at length, or the figure jumps at each repeat.
rs::AnimationClip Clip(float length, std::function<void(float, rs::AnimationPose&)> motion) {
    rs::AnimationClip c;
    c.length = length;
    c.loop = true;
    c.procedural = std::move(motion);
    return c;
}

// All three clips set the same seven parts, even where the value is zero. Without that, a leg
// lifted in the walk could stay lifted when the customer stops.
void AddStates(rs::Animator* anim, float height) {
    const float torsoY = kLegLength;
    // Standing still, breathing and glancing about.
    anim->AddState("idle", Clip(4.0f, [=](float t, rs::AnimationPose& p) {
                       // Over the 4 seconds w runs through one full turn: the arms sway once and
                       // the breathing, at twice the rate, goes twice. The head runs at half the
                       // rate, so it turns to one side, reaches 14 degrees at 2 seconds and is
                       // back at 0 when the clip repeats.
                       float w = t * rs::kPi * 0.5f;
                       p.SetPosition(kBody, {0, 0.006f * std::sin(w * 2.0f), 0});
                       p.SetEuler(kArmL, {2.0f * std::sin(w), 0, -6});
                       p.SetEuler(kArmR, {-2.0f * std::sin(w), 0, 6});
                       p.SetEuler(kLegL, {0, 0, 0});
                       p.SetEuler(kLegR, {0, 0, 0});
                       p.SetEuler(kHead, {0, 14.0f * std::sin(w * 0.5f), 0});
                       p.SetEuler(kTorso, {0, 0, 0});
                   }));
    // A walk cycle: legs swing, arms swing against them, the body rises on each step.
    anim->AddState("Standard Walk", Clip(0.9f, [=](float t, rs::AnimationPose& p) {
                       // One clip is one full stride. At 0.225 seconds s is 1, which puts the left
                       // leg at -30 and the left arm at 26, with the right side mirrored.
                       float ph = t / 0.9f * 2.0f * rs::kPi;
                       float s = std::sin(ph);
                       p.SetEuler(kLegL, {-30.0f * s, 0, 0});
                       p.SetEuler(kLegR, {30.0f * s, 0, 0});
                       p.SetEuler(kArmL, {26.0f * s, 0, -5});
                       p.SetEuler(kArmR, {-26.0f * s, 0, 5});
                       // The body is highest, at 0.015, when the legs pass each other and lowest,
                       // at -0.02, at the widest stride. The absolute value makes that happen
                       // twice a cycle, once for each step.
                       p.SetPosition(kBody, {0, 0.035f * std::fabs(std::cos(ph)) - 0.02f, 0});
                       p.SetEuler(kTorso, {4, 5.0f * s, 0});
                       // The head hangs from the torso, so turning it back by 4 of the torso's 5
                       // degrees keeps the gaze nearly straight ahead.
                       p.SetEuler(kHead, {-3, -4.0f * s, 0});
                   }));
    // Reaching into the shelf with the right hand, the left resting.
    anim->AddState("pick", Clip(1.5f, [=](float t, rs::AnimationPose& p) {
                       float ph = t / 1.5f * 2.0f * rs::kPi;
                       // The arm moves between -96 and -68 degrees, so it stays about level in
                       // front of the body.
                       p.SetEuler(kArmR, {-82.0f + 14.0f * std::sin(ph), -10, 4});
                       p.SetEuler(kArmL, {-14.0f, 0, -8});
                       p.SetEuler(kTorso, {7.0f + 2.0f * std::sin(ph), 0, 0});
                       p.SetEuler(kHead, {10, 0, 0});
                       p.SetEuler(kLegL, {0, 0, 0});
                       p.SetEuler(kLegR, {0, 0, 0});
                       p.SetPosition(kBody, {0, 0, 0});
                   }));
    (void)torsoY;
    (void)height;
}

// ---------------------------------------------------------------- emotes and the bar

rs::MaterialPtr EmoteMaterial(const char* name, const std::function<void(rs::Raster&)>& draw) {
    // The picture starts fully transparent, so with the transparent blend below just the shapes
    // that draw paints are seen.
    auto tex = std::make_shared<rs::Texture>(64, 64, Color(1, 1, 1, 0));
    rs::Raster r(*tex);
    draw(r);
    auto m = std::make_shared<rs::Material>();
    m->name = name;
    m->texture = tex;
    m->blend = rs::BlendMode::Transparent;
    m->unlit = true;
    return m;
}

// The four materials are made together on the first call and shared by every customer. The order
// is the index that MakeCustomer passes: 0 heart, 1 smile, 2 angry face, 3 steam. The index is not
// checked and must stay within 0 to 3.
const rs::MaterialPtr& EmoteLook(int which) {
    static const rs::MaterialPtr looks[4] = {
        EmoteMaterial("emote-heart",
                      [](rs::Raster& r) {
                          r.FillCircle({22, 38}, 14, Color::Hex(0xe8384f));
                          r.FillCircle({42, 38}, 14, Color::Hex(0xe8384f));
                          r.FillPolygon({{9, 33}, {55, 33}, {32, 8}}, Color::Hex(0xe8384f));
                      }),
        EmoteMaterial("emote-smile",
                      [](rs::Raster& r) {
                          r.FillCircle({32, 32}, 29, Color::Hex(0xf7c431));
                          r.FillCircle({22, 38}, 4, Color::Hex(0x3a2a10));
                          r.FillCircle({42, 38}, 4, Color::Hex(0x3a2a10));
                          // Rows count from the bottom, so a mouth whose middle (15) is lower than
                          // its ends (24) smiles; the angry face has its middle at 23 above ends
                          // at 16.
                          r.Polyline({{17, 24}, {24, 17}, {32, 15}, {40, 17}, {47, 24}}, 4, Color::Hex(0x3a2a10));
                      }),
        EmoteMaterial("emote-angry",
                      [](rs::Raster& r) {
                          r.FillCircle({32, 32}, 29, Color::Hex(0xe2412f));
                          r.Line({14, 46}, {28, 40}, 4, Color::Hex(0x3a1010));
                          r.Line({50, 46}, {36, 40}, 4, Color::Hex(0x3a1010));
                          r.FillCircle({23, 35}, 4, Color::Hex(0x3a1010));
                          r.FillCircle({41, 35}, 4, Color::Hex(0x3a1010));
                          r.Polyline({{19, 16}, {26, 22}, {32, 23}, {38, 22}, {45, 16}}, 4, Color::Hex(0x3a1010));
                      }),
        EmoteMaterial("emote-steam",
                      [](rs::Raster& r) {
                          r.FillCircle({32, 24}, 16, Color(0.95f, 0.95f, 0.95f, 1));
                          r.FillCircle({20, 34}, 12, Color(0.95f, 0.95f, 0.95f, 1));
                          r.FillCircle({44, 36}, 13, Color(0.95f, 0.95f, 0.95f, 1));
                          r.Polyline({{24, 30}, {30, 38}, {26, 44}, {34, 52}}, 3, Color::Hex(0xe2412f));
                      }),
    };
    return looks[which];
}

// Prepares a burst that waits to be played: it does not start by itself, does not loop and has no
// steady emission, just five particles at once. The slightly negative gravity lets them drift
// upward while the end colour fades them out.
rs::ParticleSystem* Emote(rs::Transform* parent, const char* name, int look, float headY) {
    rs::GameObject* g = Node(name, parent, {0, headY + 0.3f, 0}, {-90, 0, 0});
    auto* ps = g->AddComponent<rs::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1.0f;
    ps->emissionRate = 0.0f;
    ps->burstCount = 5;
    ps->startLifetime = 1.6f;
    ps->startSpeed = 0.7f;
    ps->startSize = 0.22f;
    ps->endSizeFactor = 1.4f;
    ps->gravityModifier = -0.03f;
    ps->drag = 0.8f;
    ps->coneAngle = 35.0f;
    ps->coneRadius = 0.08f;
    ps->startColor = Color::White();
    ps->endColor = Color(1, 1, 1, 0);
    ps->material = EmoteLook(look);
    return ps;
}

// Customers made in this run. A reset of the loop (a new game in the same process, as tests and
// benchmarks run them) starts the count again, so the second game names its customers as the first.
int g_customersMade = 0;

// The hook is registered on the first call and not again, since the static is initialised once per
// process. One count serves all looks, so a red customer followed by a green one gives
// CustomerRed1 and CustomerGreen2.
int NextCustomerNumber() {
    static const bool installed = [] {
        rs::Loop::AddResetHook([] { g_customersMade = 0; });
        return true;
    }();
    (void)installed;
    return ++g_customersMade;
}

// Assembles one customer and returns its root. The agent, animator and figure are made first
// because the Customer and FaceTheLine components are given pointers to them.
rs::GameObject* MakeCustomer(const Look& look) {
    // Each customer is named apart (a look's name and a number), so scripts can point at one.
    rs::GameObject* root = rs::NewGameObject(std::string(look.name) + std::to_string(NextCustomerNumber()));
    root->tag = "cus";
    root->layer = kLayerInteract;
    rs::GameObject* figure = Figure(root, look);
    // For a height of 1 this is 1.76. The head's centre is at 1.62 and the hair reaches about
    // 1.75, so the top just clears it.
    const float top = (kLegLength + kTorsoHeight + 0.34f) * look.height;
    // The body from the hips up: what shows above a counter is what the player presses on.
    const float hips = 0.7f * look.height;
    auto* capsule = root->AddComponent<rs::CapsuleCollider>();
    capsule->radius = 0.28f;
    // For a height of 1 the capsule runs from 0.7 to 1.76, so it is 1.06 high with its centre at
    // 1.23.
    capsule->height = top - hips;
    capsule->center = {0, (top + hips) * 0.5f, 0};
    root->AddComponent<Item>(ItemType::Customer);
    auto* agent = root->AddComponent<rs::NavMeshAgent>();
    agent->agentTypeID = kCustomerAgentType;
    agent->speed = 1.8f;
    // At this rate the walking speed of 1.8 is reached in 0.3 seconds.
    agent->acceleration = 6.0f;
    agent->angularSpeed = 360.0f;
    agent->stoppingDistance = 0.1f;
    agent->radius = 0.3f;
    agent->height = top;
    agent->baseOffset = 0.02f;  // the shop floor lies a little above the forecourt
    auto* anim = root->AddComponent<rs::Animator>();
    AddStates(anim, look.height);
    auto* c = root->AddComponent<Customer>();
    c->animator = anim;
    c->agent = agent;
    c->needToWaitTime = 20.0f;
    // The bar counts down the same patience: from a longer countdown it stood full for the
    // whole wait and the customer walked off with a full bar.
    c->waitTimerForUi = c->needToWaitTime;
    // Emote adds 0.3 to this height, so the bursts start 0.2 above the top, below the patience bar
    // at 0.35.
    const float headY = top - 0.1f;
    c->happyEmojis = {Emote(root->transform(), "HappyEmoteHeart", 0, headY),
                      Emote(root->transform(), "HappyEmoteSmile", 1, headY)};
    c->angryEmojis = {Emote(root->transform(), "AngryEmoteFace", 2, headY),
                      Emote(root->transform(), "AngryEmoteSteam", 3, headY)};
    PatienceDisplay patience = PatienceBar(root->transform(), {0, top + 0.35f, 0}, {90, 16}, 0.006f, 2);
    c->waitTimerUI = patience.holder;
    c->waitTimerFiller = patience.fill;
    auto* face = root->AddComponent<FaceTheLine>();
    face->customer = c;
    face->agent = agent;
    face->figure = figure->transform();
    return root;
}

}  // namespace

// Returns factories, not customers: nothing is created until a template is called, and each call
// makes a new customer with its own number.
std::vector<rs::Template> CustomerTemplates() {
    std::vector<rs::Template> out;
    // The loop variable is itself a reference, so the lambda refers to the row in kLooks and stays
    // valid after the loop ends.
    for (const Look& l : kLooks) out.push_back([&l] { return MakeCustomer(l); });
    return out;
}

// The agent type and the radius of 0.3 repeat what MakeCustomer gives its agents. Change them
// together, or customers will be steered on a mesh cut for another size.
void BuildCustomerNavMesh() {
    rs::NavMeshSettings nav;
    nav.agentTypeID = kCustomerAgentType;
    nav.agentRadius = 0.3f;
    nav.agentHeight = 1.8f;
    // The agent radius of 0.3 is exactly two cells, so the margin kept along walls needs no
    // rounding.
    nav.cellSize = 0.15f;
    nav.cellHeight = 0.05f;
    nav.minRegionArea = 0.5f;
    rs::NavMesh::Build(nav);
}

}  // namespace content
