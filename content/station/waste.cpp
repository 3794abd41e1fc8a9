#include "content/station/waste.h"

#include "content/build.h"
#include "content/icons.h"
#include "content/interface_icons.h"
#include "content/panel_kit.h"
#include "content/ui_build.h"
#include "core/game_controller.h"
#include "platform/loop/time.h"
#include "platform/physics/collider.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/sound_manager.h"
#include "station/item.h"
#include "station/player_controller_gas.h"
#include "station/waste_container.h"
#include "station_ui/panel_readouts.h"
#include "station_ui/ui_manager_gas.h"

namespace content {
namespace {
using namespace panels;
using rs::Color;
using rs::TextAnchor;
using rs::Vec3;

void Panel(UIManagerGas* ui, rs::Transform* canvas) {
    auto [panel, card] = MakeDialog("WastePanel", canvas, {1000, 620});
    rs::Ref<UIManagerGas> u(ui);
    UiImage("Bag", card->transform(), {0.5f, 1}, {0, -40}, {140, 140}, Color::White(), StationInterfaceIcons().bag);
    Title(card, "Waste removal", -190, 900);
    Message(card, "The waste company takes the bag away and cleans the container for $500.", {-275, {860, 110}});
    rs::Button* pay = UiButton("PayWasteButton", {card->transform(), {0.5f, 0}, {0, 50}, {520, 130}}, "PAY $500",
                               button::Green.Caption(50));
    rs::Ref<rs::GameObject> p(panel);
    Bound(pay, [u, p] {
        PlaySound("tap");
        if (u) u->CleanWaste();
        if (p) p->SetActive(false);
    });
    ui->wastePanel = panel;
    // The money paid, flying up from where the button was (it stays on the canvas when the
    // panel closes).
    rs::Image* tag = UiImage("FloatingWasteDollar", canvas, {0.5f, 0.5f}, {0, -200}, {360, 120},
                             Color(0.55f, 0.12f, 0.1f, 0.92f), UiIcons().pill);
    tag->raycastTarget = false;
    UiLabel("Paid", {tag->transform(), {0.5f, 0.5f}, {0, 0}, {340, 100}}, "-$500", style::Display);
    tag->gameObject()->AddComponent<RiseAndHide>();
    tag->gameObject()->SetActive(false);
    ui->floatingWasteDoller = tag->gameObject();
}

}  // namespace

void BuildWaste(GameController* gc, UIManagerGas* ui, PlayerControllerGas* hands, rs::GameObject* container) {
    // The container is pressed to throw the bag in; the bag lands in the volume above it.
    container->layer = kLayerInteract;
    container->AddComponent<Item>(ItemType::TRASHCONTAINER);
    // The volume reaches just over the lid, so the bag sets it off when it comes down on the
    // container and never on its way up; it is thrown high enough for its arc to stay clear.
    rs::GameObject* mouth =
        Volume("WasteContainerVolume", "Untagged", container->transform(), {0, 0.75f, 0}, {1.7f, 0.5f, 1.2f});
    mouth->AddComponent<WasteContainer>();
    hands->trashPoint = Node("TrashPoint", container->transform(), {0, 2.8f, 0})->transform();
    hands->trashContainer = container;

    // Walking up to the container's marker stops the player there until the bag is thrown, a
    // couple of steps back so the throw can be watched.
    if (gc->trashMissionPoint) {
        rs::Transform* marker = gc->trashMissionPoint->transform();
        marker->SetPosition(container->transform()->position() + Vec3{0, 0, -2.7f} -
                            Vec3{0, container->transform()->position().y, 0});
        Volume("TrashMissionVolume", "TrashMissionCollider", gc->trashMissionPoint->transform(), {0, 1, 0},
               {1.8f, 2.0f, 1.6f});
    }

    // The bag in hand is the one thrown; its collider is what the container's volume feels.
    if (rs::GameObject* bag = gc->wasteBag.get()) {
        bag->tag = "trash";
        bag->layer = kLayerIgnoreRaycast;
        auto* ball = bag->AddComponent<rs::SphereCollider>();
        ball->radius = 0.28f;
    }

    rs::Canvas* canvas = PanelCanvas("WasteCanvas", 11);
    Panel(ui, canvas->transform());
}

}  // namespace content
