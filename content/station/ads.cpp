#include "content/station/ads.h"

#include <string>

#include "ads/interval_ads.h"
#include "ads/my_review_manager.h"
#include "content/icons.h"
#include "content/panel_kit.h"
#include "content/start/settings.h"
#include "content/ui_build.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/scene_transition.h"
#include "scenes/sound_manager.h"

namespace content {
namespace {
using rs::Color;
using rs::TextAnchor;
// The game's interface palette.
using panels::kInk;
using panels::kCard;
using panels::kAccent;

void IntervalOverlay(rs::Transform* root) {
    rs::GameObject* panel = UiRect("AdLoadingPanel", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rs::GameObject* card = UiCard(panel, {900, 300}, kCard);
    UiLabel("AdLoadingText", {card->transform(), {0.5f, 1}, {0, -80}, {820, 70}}, "A short break\xe2\x80\xa6",
            style::Title.Size(52));
    auto* ia = rs::NewGameObject("IntervalAds")->AddComponent<IntervalAds>();
    ia->_fillerImage = UiBar("AdLoadingFiller", card->transform(), {0.5f, 0}, {0, 70}, {760, 46}, kAccent);
    ia->loadingPanel = panel;
    // The bar only says what is coming: a press meant for the game goes through it.
    for (rs::Graphic* g : panel->GetComponentsInChildren<rs::Graphic>(true)) g->raycastTarget = false;
    panel->SetActive(false);
}

void RatingPanel(rs::Transform* root) {
    const Icons& ic = UiIcons();
    auto* rm = rs::NewGameObject("MyReviewManager")->AddComponent<MyReviewManager>();
    rs::GameObject* panel = UiRect("RatingPanel", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rs::GameObject* card = UiCard(panel, {1100, 600}, kCard);
    UiImage("RatingStripe", card->transform(), {0.5f, 1}, {0, -10}, {1040, 12}, kAccent)->raycastTarget = false;
    UiLabel("RatingTitle", {card->transform(), {0.5f, 1}, {0, -90}, {1000, 80}}, "Enjoying your station?",
            style::Title);
    UiLabel("RatingText", {card->transform(), {0.5f, 1}, {0, -180}, {1000, 60}}, "Tap a star to rate the game.",
            style::Body.Size(38).In(Color::Hex(0x5b6168)));
    rs::Ref<MyReviewManager> ref(rm);
    for (int i = 0; i < 5; ++i) {
        std::string name = "Star" + std::to_string(i + 1);
        rs::Image* star = UiImage(name, card->transform(), {0.5f, 0.5f}, {(i - 2) * 180.0f, -60}, {150, 150},
                                  Color::White(), ic.starEmpty);
        auto* b = star->gameObject()->AddComponent<rs::Button>();
        b->targetGraphic = star;
        b->onClick.AddListener([ref, i] {
            PlaySound("tap");
            if (ref) ref->GetStar(i);
        });
        rm->_allStarImages.push_back(star);
    }
    // Not everyone wants to rate now: the panel can be put away without a rating.
    rs::Ref<rs::GameObject> panelRef(panel);
    rs::Button* later = UiButton("RatingLaterButton", {card->transform(), {0.5f, 0}, {0, 60}, {300, 90}}, "Not now",
                                 {Color::Hex(0x8a8f96), 38});
    later->onClick.AddListener([panelRef] {
        PlaySound("tap");
        if (panelRef) panelRef->SetActive(false);
    });
    rm->fillStar = ic.star;
    rm->fakePanel = panel;
    rm->storePageUrl = settings::kStorePage;
    rm->countPlayOnStart = true;
    panel->SetActive(false);
}

// Strips across the screen that slide down out of view when the station starts.
void Curtain() {
    rs::Canvas* canvas = rs::NewCanvas("Curtain", 900);
    auto* st = canvas->gameObject()->AddComponent<SceneTransition>();
    constexpr int kStrips = 8;
    for (int i = 0; i < kStrips; ++i) {
        // Each strip spans its share of the screen's width and all of its height, whatever the
        // window's shape; one unit wider on each side so that no seam shows between strips.
        rs::Image* strip = UiImage("Curtain" + std::to_string(i), canvas->transform(), {0.5f, 0.5f}, {0, 0},
                                   {2, 0}, i % 2 ? Color::Hex(0x28456b) : Color::Hex(0x223b5c));
        rs::RectTransform* rt = strip->rectTransform();
        // Without the cast this would be integer division and give 0 for every strip. Strip 3 runs
        // from 0.375 to 0.5 of the width.
        rt->anchorMin = {static_cast<float>(i) / kStrips, 0};
        rt->anchorMax = {static_cast<float>(i + 1) / kStrips, 1};
        // The curtain lies over the whole screen, so it must not catch presses meant for what is
        // below.
        strip->raycastTarget = false;
        st->TransitionImages.push_back(rt);
    }
}

}  // namespace

void BuildStationAds() {
    rs::Canvas* canvas = rs::NewCanvas("EngagementLayer", 50);
    IntervalOverlay(canvas->transform());
    RatingPanel(canvas->transform());
    Curtain();
}

}  // namespace content
