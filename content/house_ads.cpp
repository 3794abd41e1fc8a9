/*
 * Shows a house ad as a full-screen card built from the interface's own shapes.
 * InstallHouseAdCards gives Present to rs::AdClient; for a card, Present looks up its words and
 * colours, builds a new canvas, lets Art draw the picture and puts a HouseAdView on the canvas.
 * The view receives the card, the countdown text and both buttons. Both buttons call the same
 * HouseAdView::Close, so nothing here tells the view which one was pressed.
 */
#include "content/house_ads.h"

#include <string>

#include "ads/house_ad_view.h"
#include "content/icons.h"
#include "content/panel_kit.h"
#include "content/ui_build.h"
#include "platform/services/ad_client.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {
namespace {
using rs::Color;
using rs::TextAnchor;

// Words and colours of one promotion: sky fills the card's panel, ground fills the strip along its
// bottom and also colours the call to action's letters.
struct Creative {
    const char* headline;
    const char* text;
    Color sky, ground;
};
// One per promotion the client rotates through (rs::AdClient::kCreatives).
const Creative kCreatives[rs::AdClient::kCreatives] = {
    {"OPEN THE CAR WASH", "Foam, rinse and dry the cars your customers bring: every clean car pays.",
     Color::Hex(0x3a8fd6), Color::Hex(0x1f5e99)},
    {"STOCK YOUR SHOP", "Snacks and drinks sell while the pump runs. Fill the shelves, serve the queue.",
     Color::Hex(0xf29f05), Color::Hex(0xb5650c)},
    {"NAME YOUR STATION", "Your name goes up on the sign by the road for every driver to see.",
     Color::Hex(0x3fae5a), Color::Hex(0x257a3b)},
};

// The picture of each promotion, from the interface's own shapes.
void Art(rs::Transform* box, int creative) {
    const Icons& ic = UiIcons();
    // Places a piece by its offset from the middle of the box and lets presses pass through it, as
    // the picture is only decoration.
    auto img = [&](const char* name, rs::Vec2 at, rs::Vec2 size, Color c, const rs::SpritePtr& s) {
        UiImage(name, box, {0.5f, 0.5f}, at, size, c, s)->raycastTarget = false;
    };
    switch (creative) {
        case 0:  // a car under bubbles
            img("AdCarBody", {0, -60}, {420, 120}, Color::Hex(0xd9473a), ic.panel);
            img("AdCarTop", {-20, 20}, {240, 90}, Color::Hex(0xb8362b), ic.panel);
            img("AdWheelL", {-130, -120}, {90, 90}, Color::Hex(0x22262b), ic.circle);
            img("AdWheelR", {130, -120}, {90, 90}, Color::Hex(0x22262b), ic.circle);
            // Seven rings 70 apart, from -210 to 210, in three heights and two sizes: ring 4 sits
            // at x 70, y 130 and is 60 wide.
            for (int i = 0; i < 7; ++i)
                img(("AdBubble" + std::to_string(i)).c_str(), {-210.0f + i * 70.0f, 90.0f + (i % 3) * 40.0f},
                    {60.0f + (i % 2) * 30.0f, 60.0f + (i % 2) * 30.0f}, Color(1, 1, 1, 0.8f), ic.ring);
            break;
        case 1:  // shelves full of goods
            // Row 0 is the lowest. A good's centre is 40 above its plank's, which is half the
            // good's 66 plus half the plank's 14, so the goods stand on the planks; changing one
            // of these sizes means changing the offset too.
            for (int row = 0; row < 3; ++row) {
                img(("AdShelf" + std::to_string(row)).c_str(), {0, -120.0f + row * 100.0f}, {460, 14},
                    Color::Hex(0x6b4a2b), nullptr);
                for (int k = 0; k < 5; ++k)
                    img(("AdGood" + std::to_string(row * 5 + k)).c_str(), {-180.0f + k * 90.0f, -80.0f + row * 100.0f},
                        {60, 66}, k % 2 ? Color::Hex(0x3a8fd6) : Color::Hex(0xd9473a), ic.panel);
            }
            break;
        default:  // the pole sign with stars
            img("AdPole", {0, -110}, {24, 200}, Color::Hex(0x5b6168), nullptr);
            img("AdSign", {0, 40}, {360, 170}, Color::Hex(0xfdf8ec), ic.panel);
            UiLabel("AdSignText", {box, {0.5f, 0.5f}, {0, 40}, {330, 140}}, "YOUR NAME", style::Title.Size(52))
                ->raycastTarget = false;
            img("AdStar0", {-220, 150}, {70, 70}, Color::White(), ic.star);
            img("AdStar1", {220, 150}, {70, 70}, Color::White(), ic.star);
            break;
    }
}

void Present(const rs::HouseAdCard& card) {
    const Icons& ic = UiIcons();
    const Creative& c = kCreatives[card.creative % rs::AdClient::kCreatives];
    // Above everything the game draws; it takes every press while it is up.
    rs::Canvas* canvas = rs::NewCanvas("HouseAdCanvas", 1000);
    rs::Transform* root = canvas->transform();
    UiFill("AdBackdrop", root)->AddComponent<rs::Image>()->color = Color(0.03f, 0.04f, 0.06f, 0.94f);
    rs::Image* frame = UiImage("AdPanel", root, {0.5f, 0.5f}, {0, 10}, {1500, 900}, c.sky, ic.panel);
    rs::Image* ground = UiImage("AdGround", frame->transform(), {0.5f, 0}, {0, 0}, {1500, 250}, c.ground, ic.panel);
    // With the pivot on its bottom edge the strip starts at the panel's lower edge and covers the
    // lowest 250 of its 900 units; a centred pivot would push half of it below the panel.
    ground->rectTransform()->pivot = {0.5f, 0};
    ground->raycastTarget = false;
    rs::GameObject* art = UiRect("AdArt", frame->transform(), {0.5f, 0.5f}, {-330, -20}, {600, 500});
    Art(art->transform(), card.creative);
    rs::Text* headline =
        UiLabel("AdHeadline", {frame->transform(), {0.5f, 0.5f}, {330, 170}, {700, 130}}, c.headline, style::Display);
    // Headlines differ in length, so the font size may go from 72 down to 48 to keep them inside
    // the same box.
    headline->resizeTextForBestFit = true;
    headline->resizeTextMinSize = 48;
    headline->resizeTextMaxSize = 72;
    UiLabel("AdText", {frame->transform(), {0.5f, 0.5f}, {330, 10}, {680, 190}}, c.text,
            style::Strong.In(Color::White()).Plain());
    rs::Image* badge = UiImage("AdBadge", frame->transform(), {0, 1}, {40, -36}, {200, 64}, Color(0, 0, 0, 0.35f), ic.pill);
    // The pivot is the same corner as the anchor, so 40 and -36 are the gaps between the badge's
    // corner and the panel's.
    badge->rectTransform()->pivot = {0, 1};
    UiLabel("AdBadgeText", {badge->transform(), {0.5f, 0.5f}, {0, 0}, {190, 56}},
            card.format == rs::AdFormat::Rewarded ? "REWARD AD" : "AD", style::Heading.Size(30));

    rs::Image* cta = UiImage("AdCallToAction", ground->transform(), {0, 0.5f}, {80, 25}, {560, 110},
                             Color(1, 1, 1, 0.92f), ic.pill);
    cta->rectTransform()->pivot = {0, 0.5f};
    UiLabel("AdCallToActionText", {cta->transform(), {0.5f, 0.5f}, {0, 0}, {520, 90}}, "IN YOUR STATION NOW",
            style::Strong.In(c.ground))
        ->raycastTarget = false;

    auto* view = canvas->gameObject()->AddComponent<HouseAdView>();
    view->card = card;
    view->countdownText = UiLabel("AdCountdown", {frame->transform(), {1, 1}, {-40, -36}, {420, 64}}, "",
                                  style::Line.Aligned(TextAnchor::MiddleRight));
    // Hung by its top right corner and aligned right, the text keeps its right edge in place when
    // its width changes.
    view->countdownText->rectTransform()->pivot = {1, 1};
    rs::Ref<HouseAdView> ref(view);
    rs::Button* close =
        UiButton(kAdCloseButton, {frame->transform(), {0.5f, 0}, {330, 90}, {460, 120}},
                 card.format == rs::AdFormat::Rewarded ? "COLLECT" : "CLOSE", {Color::Hex(0x1d2630), 46});
    UiImage("AdCloseIcon", close->transform(), {0, 0.5f}, {40, 0}, {56, 56}, Color::White(), ic.cross)->raycastTarget =
        false;
    close->onClick.AddListener(panels::Calls(ref, &HouseAdView::Close));
    view->closeButton = close->gameObject();
    rs::Button* skip =
        UiButton(kAdSkipButton, {frame->transform(), {1, 0}, {-40, 36}, {260, 84}}, "Skip", {Color(0, 0, 0, 0.4f), 34});
    skip->rectTransform()->pivot = {1, 0};
    skip->onClick.AddListener(panels::Calls(ref, &HouseAdView::Close));
    view->skipButton = skip->gameObject();
    // What shows first depends on the card: with a countdown of 0 only the close button; with a
    // countdown of 5 a rewarded card shows only the skip button and another format shows neither.
    close->gameObject()->SetActive(card.countdown <= 0);
    skip->gameObject()->SetActive(card.format == rs::AdFormat::Rewarded && card.countdown > 0);
}

}  // namespace

void InstallHouseAdCards() { rs::AdClient::SetPresenter(Present); }

}  // namespace content
