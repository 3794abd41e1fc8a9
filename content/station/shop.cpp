// The shop room: the counter with the computer, and the shop's trade — three buyable shelves
// stocked with the products, the till with its scanner, basket and serve zone, the queue before
// it, where customers come from and go, and the shop's panels.
#include <cmath>
#include <string>

#include "content/art.h"
#include "content/build.h"
#include "content/icons.h"
#include "content/panel_kit.h"
#include "content/pictures.h"
#include "content/station/customers.h"
#include "content/station/pieces.h"
#include "content/station/products.h"
#include "content/station/shop_layout.h"
#include "content/station/station_parts.h"
#include "content/ui_build.h"
#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/raster.h"
#include "platform/render/shapes.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"
#include "shop/checkout.h"
#include "shop/food_container.h"
#include "shop/snacks_item.h"
#include "station/item.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
namespace {
namespace S = shop_layout;
using rs::Color;
using rs::Quat;
using rs::TextAnchor;
using rs::Vec2;
using rs::Vec3;
// The game's interface palette.
using panels::kInk;
using panels::kCard;
using panels::kRed;
using panels::kGreen;
using panels::kAccent;

rs::MaterialPtr Painted(const char* name, float smoothness = 0.35f) {
    // White, so that each part's vertex colour shows as it is.
    auto m = std::make_shared<rs::Material>();
    m->name = name;
    m->smoothness = smoothness;
    return m;
}

// ---------------------------------------------------------------- how the products look

// The pieces every product of a look is made of, made once (a full shelf holds hundreds of
// products; making their cylinders anew each time was a good share of the station's start-up).
const std::vector<rs::MeshPtr>& Pieces(ProductLook look) {
    static const std::vector<rs::MeshPtr> can = {rs::MakeCylinder(0.045f, 0.15f, 12), rs::MakeCylinder(0.046f, 0.035f, 12),
                                                 rs::MakeCylinder(0.04f, 0.012f, 12)};
    static const std::vector<rs::MeshPtr> bottle = {rs::MakeCylinder(0.04f, 0.17f, 10), rs::MakeCylinder(0.041f, 0.05f, 10),
                                                    rs::MakeCone(0.04f, 0.05f, 10), rs::MakeCylinder(0.017f, 0.025f, 8)};
    static const std::vector<rs::MeshPtr> bag = {rs::MakeBox({0.16f, 0.2f, 0.07f}), rs::MakeSphere(0.06f, 8, 5),
                                                 rs::MakeBox({0.161f, 0.035f, 0.072f}), rs::MakeBox({0.08f, 0.06f, 0.005f})};
    static const std::vector<rs::MeshPtr> bar = {rs::MakeBox({0.17f, 0.035f, 0.07f}), rs::MakeBox({0.09f, 0.037f, 0.072f})};
    static const std::vector<rs::MeshPtr> carton = {rs::MakeBox({0.08f, 0.17f, 0.08f}), rs::MakeBox({0.081f, 0.05f, 0.081f}),
                                                    rs::MakeWedge({0.08f, 0.04f, 0.08f})};
    static const std::vector<rs::MeshPtr> box = {rs::MakeBox({0.18f, 0.12f, 0.06f}), rs::MakeBox({0.1f, 0.06f, 0.062f}),
                                                 rs::MakeBox({0.181f, 0.015f, 0.061f})};
    switch (look) {
        case ProductLook::Can: return can;
        case ProductLook::Bottle: return bottle;
        case ProductLook::Bag: return bag;
        case ProductLook::Bar: return bar;
        case ProductLook::Carton: return carton;
        case ProductLook::Box: break;
    }
    return box;
}

// One product, about 0.2 m tall, standing on its base at the origin, its label facing -Z.
void AddProduct(rs::MeshBuilder& mb, const ProductKind& p, Vec3 at, float yaw = 0.0f) {
    Quat q = Quat::Euler(0, yaw, 0);
    const std::vector<rs::MeshPtr>& m = Pieces(p.look);
    auto put = [&](const rs::MeshPtr& mesh, Vec3 local, Color c, Quat r = Quat::Identity()) {
        mb.Add(mesh, at + q * local, q * r, Vec3::One(), c);
    };
    const Color white = Color::Hex(0xf4f4f0), metal = Color::Hex(0xc7ccd1);
    switch (p.look) {
        case ProductLook::Can:
            put(m[0], {0, 0.075f, 0}, p.main);
            put(m[1], {0, 0.08f, 0}, p.accent);
            put(m[2], {0, 0.156f, 0}, metal);
            break;
        case ProductLook::Bottle:
            put(m[0], {0, 0.085f, 0}, p.main);
            put(m[1], {0, 0.09f, 0}, p.accent);
            put(m[2], {0, 0.195f, 0}, p.main);
            put(m[3], {0, 0.23f, 0}, white);
            break;
        case ProductLook::Bag:
            put(m[0], {0, 0.1f, 0}, p.main);
            put(m[1], {0, 0.1f, -0.02f}, p.main, Quat::Identity());
            put(m[2], {0, 0.19f, 0}, p.accent);
            put(m[3], {0, 0.1f, -0.075f}, p.accent);
            break;
        case ProductLook::Bar:
            put(m[0], {0, 0.018f, 0}, p.main);
            put(m[1], {0.04f, 0.018f, 0}, p.accent);
            break;
        case ProductLook::Carton:
            put(m[0], {0, 0.085f, 0}, p.main);
            put(m[1], {0, 0.07f, 0}, p.accent);
            put(m[2], {0, 0.19f, 0}, white, Quat::Euler(0, 90, 0));
            break;
        case ProductLook::Box:
            put(m[0], {0, 0.06f, 0}, p.main);
            put(m[1], {0, 0.065f, 0}, p.accent);
            put(m[2], {0, 0.11f, 0}, white);
            break;
    }
}

// The product's picture for the panels: the product drawn flat, on a soft disc.
rs::Texture ProductPicture(const ProductKind& p) {
    rs::Texture t(128, 128, Color(1, 1, 1, 0));
    if (!PicturesDrawn()) return t;
    rs::Raster r(t);
    r.FillCircle({64, 64}, 60, Color(1, 1, 1, 0.9f));
    const Color shade = p.main * 0.75f + Color(0, 0, 0, 0.25f);
    switch (p.look) {
        case ProductLook::Can:
            r.FillRoundedRect({40, 18, 48, 92}, 10, p.main);
            r.FillRect({40, 52, 48, 20}, p.accent);
            r.FillRoundedRect({44, 106, 40, 6}, 3, Color::Hex(0xc7ccd1));
            break;
        case ProductLook::Bottle:
            r.FillRoundedRect({44, 14, 40, 74}, 12, p.main);
            r.FillPolygon({{44, 84}, {84, 84}, {72, 104}, {56, 104}}, p.main);
            r.FillRect({44, 40, 40, 22}, p.accent);
            r.FillRoundedRect({56, 102, 16, 12}, 3, Color::White());
            break;
        case ProductLook::Bag:
            r.FillPolygon({{30, 18}, {98, 18}, {104, 100}, {24, 100}}, p.main);
            r.FillRect({24, 96, 80, 12}, p.accent);
            r.FillCircle({64, 56}, 18, p.accent);
            break;
        case ProductLook::Bar:
            r.FillRoundedRect({18, 46, 92, 36}, 6, p.main);
            r.FillRect({64, 46, 46, 36}, p.accent);
            r.Line({30, 52}, {30, 76}, 3, shade);
            r.Line({44, 52}, {44, 76}, 3, shade);
            break;
        case ProductLook::Carton:
            r.FillRect({40, 14, 48, 80}, p.main);
            r.FillPolygon({{40, 94}, {88, 94}, {64, 114}}, Color::White());
            r.FillCircle({64, 50}, 14, p.accent);
            break;
        case ProductLook::Box:
            r.FillRoundedRect({20, 30, 88, 64}, 4, p.main);
            r.FillCircle({64, 62}, 20, p.accent);
            r.FillRect({20, 86, 88, 8}, Color::White());
            break;
    }
    return t;
}

// ---------------------------------------------------------------- shelves

// The heights of a shelf unit's four boards.
constexpr float kBoards[] = {0.12f, 0.58f, 1.04f, 1.5f};

// One product of kind `p` as one mesh, standing at the origin with its label toward -Z: every
// shelf draws it at each of its places from this one GPU copy.
const rs::MeshPtr& ProductMesh(const ProductKind& p) {
    static rs::MeshPtr made[kProducts.size()];
    rs::MeshPtr& m = made[static_cast<size_t>(&p - kProducts.data())];
    if (!m) {
        rs::MeshBuilder mb;
        AddProduct(mb, p, {0, 0, 0});
        m = mb.Build(std::string("product-") + p.key);
    }
    return m;
}

// Where a shelf unit stocked with `stock` holds each of its kinds (in `stock`'s order, relative
// to the unit): three deep on each side of every board, one kind to each quarter of a board.
std::vector<std::vector<rs::Mat4>> ShelfPlaces(const std::vector<const ProductKind*>& stock) {
    const float len = S::kShelfLength;
    std::vector<std::vector<rs::Mat4>> places(stock.size());
    const int segments = 4;
    const float segment = (len - 0.1f) / segments;
    for (size_t b = 0; b < std::size(kBoards); ++b) {
        for (int s = 0; s < segments; ++s) {
            for (float side : {-1.0f, 1.0f}) {
                size_t pick = (b * segments + static_cast<size_t>(s) + b + (side > 0 ? 1 : 0)) % stock.size();
                const ProductKind& p = *stock[pick];
                bool wide = p.look == ProductLook::Bar || p.look == ProductLook::Bag || p.look == ProductLook::Box;
                float step = wide ? 0.21f : 0.115f;
                float x0 = -len * 0.5f + 0.05f + s * segment;
                const Quat facing = Quat::Euler(0, side > 0 ? 0.0f : 180.0f, 0);
                for (float x = x0 + step * 0.5f + 0.02f; x < x0 + segment - step * 0.5f; x += step)
                    for (float z : {0.27f, 0.17f, 0.07f})
                        places[pick].push_back(rs::Mat4::TRS({x, kBoards[b] + 0.02f, side * -z}, facing, Vec3::One()));
            }
        }
    }
    return places;
}

// Each shelf's own mix of products.
const std::vector<const ProductKind*>& ShelfMix(int shelf) {
    static const std::vector<const ProductKind*> mixes[3] = {{&kProducts[0], &kProducts[1], &kProducts[4]},
                                                             {&kProducts[2], &kProducts[3], &kProducts[5]},
                                                             {&kProducts[0], &kProducts[2], &kProducts[5], &kProducts[4]}};
    return mixes[shelf];
}

// A product's mesh, made when the first unit holding it is shown (bought). The goods are only
// ever looked at, so a headless run, which draws nothing, has empty shelves to look at (their
// colliders and places are the unit's own).
rs::MeshPtr ProductMeshShown(const ProductKind& p) {
    return PicturesDrawn() ? ProductMesh(p) : rs::MeshBuilder().Build(std::string("product-") + p.key);
}

// A shelf unit open on both long sides (its front facing local -Z, where customers stand):
// end posts, a middle panel, four boards and rows of goods on either side.
rs::GameObject* Shelf(rs::Transform* parent, int index, const rs::MaterialPtr& goodsMaterial) {
    const float len = S::kShelfLength, depth = S::kShelfDepth, height = 1.9f;
    rs::GameObject* shelf =
        Node("Shelf" + std::to_string(index + 1), parent, {S::kShelfX[index], 0, S::kShelfZ}, {0, 90, 0});
    rs::MeshBuilder frame;
    const Color wood = Color::Hex(0xf2efe8), edge = Color::Hex(0x2f6fb3);
    frame.Add(rs::MakeBox({len, height - 0.1f, 0.04f}), {0, (height - 0.1f) * 0.5f, 0}, {}, Vec3::One(), wood);
    for (float s : {-1.0f, 1.0f})
        frame.Add(rs::MakeBox({0.05f, height, depth}), {s * (len * 0.5f - 0.025f), height * 0.5f, 0}, {}, Vec3::One(),
                  edge);
    for (float y : kBoards) {
        frame.Add(rs::MakeBox({len - 0.1f, 0.04f, depth - 0.04f}), {0, y, 0}, {}, Vec3::One(), wood);
        for (float side : {-1.0f, 1.0f})
            frame.Add(rs::MakeBox({len - 0.1f, 0.07f, 0.02f}), {0, y + 0.01f, side * (depth * 0.5f - 0.01f)}, {},
                      Vec3::One(), edge);
    }
    frame.Add(rs::MakeBox({len, 0.28f, 0.08f}), {0, height + 0.12f, 0}, {}, Vec3::One(), edge);
    frame.Add(rs::MakeBox({len * 0.6f, 0.12f, 0.09f}), {0, height + 0.12f, 0}, {}, Vec3::One(), Color::Hex(0xf7c431));
    AddMesh(Node("Frame", shelf->transform()), frame.Build("shelf-frame"), Painted("shelf", 0.3f));
    rs::GameObject* goods = Node("Goods", shelf->transform());
    // One renderer per kind of product, drawing its one mesh at each of its places: one
    // instanced draw per kind for all the units. The goods cast no shadow: under the shop's roof
    // the sun (from the south-west, 52 degrees up) never reaches them or the boards they stand
    // on, while their tens of thousands of triangles were most of the shadow map's work.
    const std::vector<const ProductKind*>& stock = ShelfMix(index);
    std::vector<std::vector<rs::Mat4>> places = ShelfPlaces(stock);
    for (size_t k = 0; k < stock.size(); ++k) {
        const ProductKind* p = stock[k];
        rs::GameObject* kind = Node(p->key, goods->transform());
        AddMesh(kind, nullptr, goodsMaterial, /*castShadows=*/false);
        auto* r = kind->GetComponent<rs::MeshRenderer>();
        r->isStatic = false;  // drawn instanced, never merged
        r->instances = std::move(places[k]);
        r->makeMesh = [p] { return ProductMeshShown(*p); };
    }
    AddBox(shelf, {len, height, depth}, {0, height * 0.5f, 0});
    AddObstacle(shelf, {len, height, depth}, {0, height * 0.5f, 0});
    rs::GameObject* stand = Node("ShelfStandPoint" + std::to_string(index + 1), parent,
                                 {S::kShelfX[index] - S::kStandBack, 0, S::kShelfZ}, {0, 90, 0});
    auto* container = shelf->AddComponent<FoodContainer>();
    container->_point = stand->transform();
    shelf->SetActive(false);  // shown once bought
    return shelf;
}

// ---------------------------------------------------------------- made once

struct ShopLook {
    std::vector<rs::SpritePtr> pictures;  // in the order of kProducts
};

// The products' pictures, in one atlas.
ShopLook MakeShopLook() {
    ShopLook look;
    rs::TextureAtlas pictures("product-pictures");
    for (const ProductKind& p : kProducts) look.pictures.push_back(pictures.Add(p.key, ProductPicture(p)));
    pictures.Build(1024);
    return look;
}

const ShopLook& TheShopLook() {
    static const ShopLook look = MakeShopLook();
    return look;
}

// ---------------------------------------------------------------- the till

struct Till {
    rs::Transform* putDown;
    rs::Transform* bucket;
    rs::Transform* view;
};

Till BuildTill(rs::Transform* parent) {
    const Palette& a = Art();
    rs::GameObject* till = Node("Till", parent, S::kCounter);
    rs::Transform* t = till->transform();
    const Vec3 size = S::kCounterSize;
    // The counter: a wooden body with a dark top.
    rs::MeshBuilder body;
    body.Add(rs::MakeBox({size.x, size.y - 0.06f, size.z}), {0, (size.y - 0.06f) * 0.5f, 0}, {}, Vec3::One(),
             Color::Hex(0xb88955));
    body.Add(rs::MakeBox({size.x + 0.1f, 0.06f, size.z + 0.1f}), {0, size.y - 0.03f, 0}, {}, Vec3::One(),
             Color::Hex(0x3b4148));
    body.Add(rs::MakeBox({0.02f, 0.12f, size.z}), {size.x * 0.5f + 0.01f, 0.75f, 0}, {}, Vec3::One(),
             Color::Hex(0xd8372b));
    AddMesh(Node("Counter", t), body.Build("till-counter"), Painted("till", 0.3f));
    AddBox(till, size, {0, size.y * 0.5f, 0});
    AddObstacle(till, size, {0, size.y * 0.5f, 0});
    // The register at the north end, screen toward the cashier.
    rs::MeshBuilder reg;
    reg.Add(rs::MakeBox({0.4f, 0.12f, 0.45f}), {0, 0.06f, 0}, {}, Vec3::One(), Color::Hex(0x2a2d30));
    reg.Add(rs::MakeBox({0.05f, 0.22f, 0.3f}), {-0.1f, 0.22f, 0}, Quat::Euler(0, 0, 20), Vec3::One(),
            Color::Hex(0x1b3d5a));
    reg.Add(rs::MakeBox({0.3f, 0.03f, 0.35f}), {0.02f, 0.135f, 0}, Quat::Euler(0, 0, -8), Vec3::One(),
            Color::Hex(0xa7adb3));
    AddMesh(Node("Register", t, {0, size.y, 1.05f}), reg.Build("till-register"), Painted("register", 0.5f));
    // The scanner: a glass window in the counter that flashes green, under a small head.
    rs::GameObject* scanner = Node("Scanner", parent, S::kScanner);
    auto glass = a.glass->Clone();
    glass->name = "scanner-glass";
    glass->color = Color::Hex(0x20262c);
    glass->SetColor("_EmissionColor", Color(0.22f, 0.01f, 0.01f, 1));
    {
        StaticScope moving(false);
        AddMesh(Node("ScannerGlass", scanner->transform(), {0, 0.005f, 0}), rs::MakeBox({0.42f, 0.012f, 0.26f}), glass,
                false);
    }
    rs::MeshBuilder head;
    head.Add(rs::MakeBox({0.06f, 0.25f, 0.06f}), {0.22f, 0.125f, 0.16f}, {}, Vec3::One(), Color::Hex(0x2a2d30));
    head.Add(rs::MakeBox({0.16f, 0.05f, 0.1f}), {0.16f, 0.26f, 0.16f}, {}, Vec3::One(), Color::Hex(0x2a2d30));
    AddMesh(Node("ScannerHead", scanner->transform()), head.Build("scanner-head"), Painted("scanner", 0.5f));
    rs::GameObject* scanVolume =
        Volume("ScannerVolume", "Untagged", scanner->transform(), {0, 0.1f, 0}, {0.5f, 0.3f, 0.22f});
    scanVolume->AddComponent<Scanner>()->mat = glass;
    // The basket at the south end.
    rs::GameObject* basket = Node("Basket", parent, S::kBasket);
    rs::MeshBuilder wire;
    const Color blue = Color::Hex(0x2f7fd6);
    wire.Add(rs::MakeBox({0.44f, 0.02f, 0.36f}), {0, 0.01f, 0}, {}, Vec3::One(), blue);
    for (float s : {-1.0f, 1.0f}) {
        wire.Add(rs::MakeBox({0.02f, 0.2f, 0.36f}), {s * 0.21f, 0.1f, 0}, {}, Vec3::One(), blue);
        wire.Add(rs::MakeBox({0.44f, 0.2f, 0.02f}), {0, 0.1f, s * 0.17f}, {}, Vec3::One(), blue);
    }
    wire.Add(rs::MakeBox({0.03f, 0.03f, 0.36f}), {0, 0.28f, 0}, {}, Vec3::One(), Color::Hex(0x1c1d20));
    AddMesh(Node("BasketWire", basket->transform()), wire.Build("basket"), Painted("basket", 0.4f));
    rs::GameObject* basketVolume =
        Volume("BasketVolume", "Untagged", basket->transform(), {0, 0.15f, 0}, {0.44f, 0.3f, 0.36f});
    basketVolume->AddComponent<Basket>();
    Till out{};
    out.putDown = Node("CustomerPurchaseSpawnPoint", parent, S::kPutDown)->transform();
    out.bucket = Node("CustomerBucketPoint", parent, S::kBasket + Vec3{0, 0.06f, 0})->transform();
    out.view = Node("CustomerCheckoutCameraPos", parent, S::kTillView, {45, 90, 0})->transform();
    return out;
}

// A guide marker of the guided play: a glowing ring with an arrow above, and its volume.
rs::GameObject* GuideMarker(const std::string& name, const std::string& tag, rs::Transform* parent, Vec3 at) {
    const Palette& a = Art();
    StaticScope moving(false);
    rs::GameObject* m = Node(name, parent, at);
    AddMesh(Node("Ring", m->transform(), {0, 0.06f, 0}), rs::MakeCylinder(0.6f, 0.03f, 24), a.markerGlow, false);
    AddMesh(Node("Arrow", m->transform(), {0, 2.0f, 0}, {180, 0, 0}), rs::MakeCone(0.25f, 0.5f, 12), a.plasticYellow);
    MarkerBeam(m->transform());
    Volume(name + "Volume", tag, m->transform(), {0, 1, 0}, {1.2f, 2, 1.2f});
    m->SetActive(false);
    return m;
}

// ---------------------------------------------------------------- the shop's panels

void Panels(GameController* gc, UIManagerGas* ui) {
    const Icons& ic = UiIcons();
    rs::Canvas* canvas = rs::NewCanvas("ShopOverlay", 11);
    rs::Transform* root = canvas->transform();
    rs::Ref<GameController> gcr(gc);

    // The first checkout's hint, low on the screen so the counter stays in view.
    {
        rs::Image* box = UiImage("CustomerInstructionCanvas", root, {0.5f, 0}, {0, 70}, {1000, 110},
                                 Color(0.99f, 0.97f, 0.9f, 0.95f), ic.panel);
        box->raycastTarget = false;
        UiImage("HintStripe", box->transform(), {0, 0.5f}, {0, 0}, {14, 90}, kAccent)->raycastTarget = false;
        rs::Text* text = UiLabel("CustomerInstructionText", {box->transform(), {0.5f, 0.5f}, {10, 0}, {940, 96}}, "",
                                 style::Strong.Size(42));
        gc->customerInstructionCanvas = box->gameObject();
        gc->customerInstructionText = text;
        box->gameObject()->SetActive(false);
    }
    // Out of stock: the wanted product, and a choice.
    {
        rs::GameObject* panel = rs::NewUiObject("OutOfStockPanel", root);
        rs::GameObject* card = UiCard(panel, {980, 600}, kCard);
        UiLabel("Title", {card->transform(), {0.5f, 1}, {0, -60}, {900, 70}}, "Out of stock!",
                style::Title.Size(58).In(kRed));
        rs::Image* picture =
            UiImage("OutOfStockItemImage", card->transform(), {0.5f, 1}, {0, -215}, {170, 170}, Color::White());
        picture->preserveAspect = true;
        rs::Text* name = UiLabel("OutOfStockItemName", {card->transform(), {0.5f, 1}, {0, -330}, {900, 60}}, "",
                                 style::Strong.Size(44));
        UiLabel("Message", {card->transform(), {0.5f, 1}, {0, -395}, {900, 50}},
                "The customer wants this, but the shelves are empty.", style::Body.Size(32));
        rs::Button* refuse = UiButton("RefuseCustomerButton", {card->transform(), {0.5f, 0}, {-230, 50}, {400, 110}},
                                      "Refuse", button::Red.Caption(44));
        rs::Button* ad = UiButton("WatchAdForItemButton", {card->transform(), {0.5f, 0}, {230, 50}, {400, 110}},
                                  "Watch ad to get it", button::Green.Caption(34));
        refuse->onClick.AddListener(panels::Calls(gcr, &GameController::OnClickRefuseCustomer));
        ad->onClick.AddListener(panels::Calls(gcr, &GameController::GetOutOfStockItemWithAd));
        ui->outOfStockPanel = panel;
        ui->outOfStockItemImage = picture;
        ui->outOfStockItemName = name;
        panel->SetActive(false);
    }
}

}  // namespace

void PrepareShopLook() { TheShopLook(); }

// The house's counter with the computer (the computer's own screen and body are the computer's).
void BuildShop(rs::Transform* house) {
    const Palette& a = Art();
    rs::Transform* h = house;
    Block("Counter", h, {8.5f, 0.5f, 10.5f}, {3.0f, 1.0f, 1.0f}, a.woodShelf, true, true);
    Block("CounterSide", h, {10.5f, 0.5f, 12.0f}, {1.0f, 1.0f, 2.2f}, a.woodShelf, true, true);
    Prop("Computer", h, Box({0.6f, 0.45f, 0.05f}), a.screenOn, {9.2f, 1.3f, 10.7f}, {0, 200, 0});
    Prop("ComputerBase", h, Box({0.2f, 0.1f, 0.2f}), a.metalDark, {9.2f, 1.03f, 10.7f});
}

void BuildShopTrade(StationControllers& c) {
    GameController* gc = c.gc;
    UIManagerGas* ui = c.ui;
    rs::GameObject* shop = Node("Shop", nullptr);
    rs::Transform* root = shop->transform();
    const Palette& a = Art();

    // Products: one kind each, with its picture and its till object.
    const ShopLook& look = TheShopLook();
    const std::vector<rs::SpritePtr>& sprites = look.pictures;
    rs::GameObject* catalogue = Node("Products", root);
    for (size_t i = 0; i < kProducts.size(); ++i) {
        const ProductKind* p = &kProducts[i];
        rs::GameObject* g = Node(std::string("Product_") + p->key, catalogue->transform());
        auto* item = g->AddComponent<SnacksItem>();
        item->itemName = p->itemName;
        item->_name = p->key;
        item->pricePerPiece = p->price;
        item->itemImageSprite = sprites[i];
        item->snackTemplate = [p] {
            // The product on the counter: big enough to press and drag, tagged for the scanner.
            rs::GameObject* o = rs::NewGameObject(std::string("TillProduct_") + p->key);
            o->tag = "Snacks";
            o->layer = kLayerInteract;
            rs::MeshBuilder mb;
            AddProduct(mb, *p, {0, 0, 0}, 90);
            AddMesh(Node("Look", o->transform(), {0, 0, 0}, {}), mb.Build(std::string("till-") + p->key),
                    Painted("till-product", 0.5f));
            o->transform()->GetChild(0)->SetLocalScale({1.4f, 1.4f, 1.4f});
            AddBox(o, {0.24f, 0.26f, 0.24f}, {0, 0.13f, 0});
            o->AddComponent<Item>(ItemType::Snacks);
            o->AddComponent<Snacks>();
            return o;
        };
        gc->AllSnackItems.emplace_back(item);
    }
    gc->snacksItem = gc->AllSnackItems.front();

    // Three shelves, each stocked with its own mix; a floor mark shows where an unbought one goes.
    // All their goods share one material, so each kind of product is one draw across the units.
    rs::GameObject* shelves[3];
    const rs::MaterialPtr goods = Painted("goods", 0.5f);
    for (int i = 0; i < 3; ++i) {
        shelves[i] = Shelf(root, i, goods);
        Prop("ShelfPlace", root, rs::MakeBox({S::kShelfDepth + 0.2f, 0.01f, S::kShelfLength + 0.2f}), a.laneYellow,
             {S::kShelfX[i], 0.056f, S::kShelfZ});
        gc->foodContainers.emplace_back(shelves[i]->GetComponent<FoodContainer>());
    }
    gc->shelves1 = shelves[0];
    gc->shelves2 = shelves[1];
    gc->shelves3 = shelves[2];

    // The till, the queue before it, the serve zone behind it.
    Till till = BuildTill(root);
    gc->customerPurchaseSpawnPoint = till.putDown;
    gc->customerBucketPoint = till.bucket;
    gc->customerCheckoutCameraPos = till.view;
    if (gc->player) gc->cameraPos = gc->player->cameraTransform;
    for (int i = 0; i < 3; ++i)
        gc->onLinePoints.emplace_back(
            Node("OnLinePoint" + std::to_string(i), root, S::kQueue[i], {0, S::kQueueYaw[i], 0}));
    Volume("CustomerServeZone", "customerservecollider", root, S::kServeZone, S::kServeZoneSize);

    // Guide markers of the guided play: the shop's entrance, and the cashier's place.
    gc->customerMissionPoint = GuideMarker("CustomerMissionPoint", "customerMissionCollider", root, {2.0f, 0, 8.0f});
    gc->customerOnPlacePoint =
        GuideMarker("CustomerOnPlacePoint", "customerOnPlace", root, {S::kServeZone.x, 0, S::kServeZone.z});

    // Where customers come from and where they leave; the exit's end line removes them.
    gc->_customerSpawnPoint = Node("CustomerSpawnPoint", root, S::kCustomerSpawn, {0, 90, 0})->transform();
    gc->customerEndPoint = Node("CustomerEndPoint", root, S::kCustomerExit, {0, 90, 0})->transform();
    rs::GameObject* exit =
        Volume("CustomerEndLine", "Untagged", root, S::kCustomerExit + Vec3{0.4f, 1, 0}, {1.2f, 2.0f, 1.6f});
    exit->AddComponent<EndLine>();
    gc->_spawnableCustomers = CustomerTemplates();

    Panels(gc, ui);
}

}  // namespace content
