// The start scene: a title over a dusk road, the age question (first start only) and the loading
// bar that takes the player to the station.
#include "content/start/start_scene.h"

#include <ctime>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/promo_ad.h"
#include "content/icons.h"
#include "content/panel_kit.h"
#include "content/start/settings.h"
#include "content/ui_build.h"
#include "platform/object/world.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/pref_keys.h"
#include "scenes/loading_panel.h"

namespace content {
namespace {
using rs::Color;
using rs::TextAnchor;
using rs::Vec2;
// The game's interface palette.
using panels::kInk;
using panels::kCard;
using panels::kAccent;
using panels::kGreen;

// The title picture: evening sky, hills, the road with its dashes and a pump sign.
void Title(rs::Transform* root) {
    const Icons& ic = UiIcons();
    auto band = [&](const char* name, float y, float h, Color c) {
        rs::Image* i = UiImage(name, root, {0.5f, 0}, {0, y}, {4000, h}, c);
        i->rectTransform()->pivot = {0.5f, 0};
        i->raycastTarget = false;
    };
    UiFill("Sky", root)->AddComponent<rs::Image>()->color = Color::Hex(0x28456b);
    band("SkyGlow", 300, 520, Color::Hex(0x4a6d96));
    band("SkyHorizon", 300, 240, Color::Hex(0xe8925a));
    band("SkyHorizonLight", 300, 90, Color::Hex(0xf6c27a));
    rs::Image* sun = UiImage("Sun", root, {0.5f, 0}, {-420, 380}, {220, 220}, Color::Hex(0xffd98a), ic.circle);
    sun->raycastTarget = false;
    band("Hills", 0, 330, Color::Hex(0x2f4a3a));
    band("Verge", 0, 250, Color::Hex(0x3d6b45));
    band("Road", 40, 170, Color::Hex(0x3b3f45));
    for (int i = -6; i <= 6; ++i) {
        rs::Image* d =
            UiImage("RoadDash" + std::to_string(i + 6), root, {0.5f, 0}, {i * 200.0f, 118}, {110, 14}, Color::Hex(0xf4f0e4));
        d->raycastTarget = false;
    }
    // The station's pole sign on the right.
    UiImage("SignPole", root, {0.5f, 0}, {560, 200}, {26, 330}, Color::Hex(0x5b6168))->rectTransform()->pivot = {0.5f, 0};
    rs::Image* sign = UiImage("SignBoard", root, {0.5f, 0}, {560, 540}, {300, 170}, kAccent, ic.panel);
    sign->raycastTarget = false;
    UiImage("SignFuel", sign->transform(), {0.5f, 0.5f}, {-80, 0}, {100, 100}, Color::White(), ic.fuel)->raycastTarget =
        false;
    UiLabel("SignText", {sign->transform(), {0.5f, 0.5f}, {50, 0}, {170, 120}}, "GAS\nFOOD", style::Strong);

    // The name: the player's station name once it has one.
    std::string name = rs::PlayerPrefs::GetString(keys::username);
    rs::Text* title = UiLabel("TitleText", {root, {0.5f, 1}, {0, -70}, {1500, 170}}, name.empty() ? "ROADSIDE" : name,
                              style::Display.Size(130));
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 48;
    title->resizeTextMaxSize = 130;
    title->raycastTarget = false;
    UiLabel("TitleTagline", {root, {0.5f, 1}, {0, -250}, {1400, 60}},
            name.empty() ? "Fuel station  \xc2\xb7  Shop  \xc2\xb7  Car wash" : "Your roadside station",
            style::Strong.In(Color(1, 1, 1, 0.85f)).Plain())
        ->raycastTarget = false;
}

rs::Dropdown* UiDropdown(const std::string& name, rs::Transform* parent, Vec2 position, Vec2 size,
                         const std::string& placeholder, const std::vector<std::string>& entries) {
    rs::Image* bg = UiImage(name, parent, {0.5f, 0.5f}, position, size, Color::White(), UiIcons().panel);
    auto* d = bg->gameObject()->AddComponent<rs::Dropdown>();
    d->targetGraphic = bg;
    d->captionText = UiLabel(name + "Label", {bg->transform(), {0.5f, 0.5f}, {-18, 0}, {size.x - 80, size.y - 10}},
                             placeholder, style::Strong);
    d->captionText->raycastTarget = false;
    rs::Image* arrow = UiImage(name + "Arrow", bg->transform(), {1, 0.5f}, {-24, 0}, {34, 34}, Color::Hex(0x8a8f96),
                               UiIcons().arrowUp);
    arrow->transform()->SetLocalRotation(rs::Quat::Euler({0, 0, 180}));
    arrow->raycastTarget = false;
    std::vector<std::string> options{placeholder};
    options.insert(options.end(), entries.begin(), entries.end());
    d->AddOptions(options);
    d->itemHeight = 72;
    d->maxVisibleItems = 13;  // every month and the placeholder, where the screen is tall enough
    d->SetValueWithoutNotify(0);
    return d;
}

// The age question: month, day and year of birth, and the done button.
void AgePanel(rs::Transform* root, AdManager* am) {
    rs::GameObject* panel = UiRect("CoppaPanel", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rs::GameObject* card = UiCard(panel, {1240, 580}, kCard);
    // Halfway between the screen's foot and the tagline, so the title stays in view up to 21:9.
    card->GetComponent<rs::RectTransform>()->anchoredPosition = {0, -145};
    UiImage("CoppaStripe", card->transform(), {0.5f, 1}, {0, -10}, {1180, 12}, kAccent)->raycastTarget = false;
    UiLabel("CoppaTitle", {card->transform(), {0.5f, 1}, {0, -80}, {1100, 80}}, "When were you born?", style::Title);
    UiLabel("CoppaText", {card->transform(), {0.5f, 1}, {0, -170}, {1100, 90}},
            "We ask once, to show ads that suit your age.", style::Body.Size(38).In(Color::Hex(0x5b6168)));

    static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    std::vector<std::string> months(std::begin(kMonths), std::end(kMonths));
    std::vector<std::string> days;
    for (int d = 1; d <= 31; ++d) days.push_back(std::to_string(d));
    std::vector<std::string> years;
    int thisYear = AdManager::Today().year;
    for (int y = thisYear; y > thisYear - kYearsOffered; --y) years.push_back(std::to_string(y));

    am->monthDropdown = UiDropdown(kMonthDropdown, card->transform(), {-360, 0}, {400, 110}, "Month", months);
    am->dateDropdown = UiDropdown(kDateDropdown, card->transform(), {40, 0}, {260, 110}, "Day", days);
    am->yearDropdown = UiDropdown(kYearDropdown, card->transform(), {360, 0}, {300, 110}, "Year", years);
    // With no year chosen the list opens at a typical adult's, not six screens up at this year.
    am->yearDropdown->openAtOption = 1 + kTypicalAge;
    // Bound through the live manager: when the start scene comes back, the manager that lived on
    // (not this scene's copy) answers.
    for (rs::Dropdown* d : {am->monthDropdown.get(), am->dateDropdown.get(), am->yearDropdown.get()})
        d->onValueChanged.AddListener([](int) {
            if (AdManager::instance) AdManager::instance->OnValueChange();
        });
    am->ageDoneButton = UiButton(kAgeDoneButton, {card->transform(), {0.5f, 0}, {0, 70}, {420, 110}}, "DONE",
                                 button::Green.Caption(48));
    am->ageDoneButton->onClick.AddListener([] {
        if (AdManager::instance) AdManager::instance->SetCoppa();
    });
    am->ageDoneButton->interactable = false;
    am->_coppaPanel = panel;
    panel->SetActive(false);  // the manager shows it when the question is still open
}

// The loading overlay: a bar across the lower third and what is loading.
LoadingPanel* Loading(rs::Transform* root) {
    rs::GameObject* host = rs::NewGameObject("LoadingPanelController");
    auto* lp = host->AddComponent<LoadingPanel>();
    rs::GameObject* panel = UiRect("LoadingPanel", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->GetComponent<rs::RectTransform>()->Stretch();
    // A dark band behind the words and the bar keeps them readable over the bright horizon.
    rs::Image* backing = UiImage("LoadingBacking", panel->transform(), {0.5f, 0}, {0, 215}, {1260, 190},
                                 Color(0.05f, 0.07f, 0.1f, 0.55f), UiIcons().panel);
    backing->rectTransform()->pivot = {0.5f, 0};
    backing->raycastTarget = false;
    UiLabel("LoadingText", {panel->transform(), {0.5f, 0}, {0, 330}, {1000, 70}}, "Opening the station\xe2\x80\xa6",
            style::Heading)
        ->raycastTarget = false;
    lp->loadingFiller = UiBar("LoadingFiller", panel->transform(), {0.5f, 0}, {0, 245}, {1100, 52}, kAccent);
    lp->loadingPanel = panel;
    panel->SetActive(false);
    return lp;
}

// The promotion strip, bottom left: the makers' other games, one card at a time.
void Promotions(rs::Transform* root) {
    const Icons& ic = UiIcons();
    auto* promo = rs::NewGameObject("PromoAd")->AddComponent<PromoAd>();
    struct Card {
        const char* title;
        Color color;
        rs::SpritePtr icon;
    };
    const Card cards[] = {{"Tow Truck Days", Color::Hex(0x3a8fd6), ic.fuel},
                          {"Night Diner", Color::Hex(0xd9473a), ic.star},
                          {"Motel Keys", Color::Hex(0x3fae5a), ic.coin}};
    rs::Ref<PromoAd> ref(promo);
    for (size_t i = 0; i < std::size(cards); ++i) {
        rs::Image* card = UiImage("PromoImage" + std::to_string(i), root, {0, 0}, {40, 40}, {470, 150}, cards[i].color,
                                  ic.panel);
        card->rectTransform()->pivot = {0, 0};
        UiImage("PromoIcon" + std::to_string(i), card->transform(), {0, 0.5f}, {20, 0}, {100, 100}, Color::White(),
                cards[i].icon)
            ->raycastTarget = false;
        UiLabel("PromoTitle" + std::to_string(i), {card->transform(), {0, 0.5f}, {140, 22}, {310, 60}}, cards[i].title,
                style::Heading.Size(34))
            ->raycastTarget = false;
        UiLabel("PromoMore" + std::to_string(i), {card->transform(), {0, 0.5f}, {140, -30}, {310, 44}},
                "More from us \xe2\x80\xba", style::Body.Size(28).In(Color(1, 1, 1, 0.85f)))
            ->raycastTarget = false;
        auto* b = card->gameObject()->AddComponent<rs::Button>();
        b->targetGraphic = card;
        b->onClick.AddListener([ref] {
            if (ref) ref->OpenURL(settings::kPromotionPage);
        });
        card->gameObject()->SetActive(false);
        promo->ads.push_back(card->gameObject());
    }
}

}  // namespace

// Builds everything under one canvas, the title picture first so that it lies behind the rest. The
// manager has to exist before the loading overlay and the age panel are attached, because both are
// stored in its fields. The age panel comes last and so lies over the others.
void BuildStartScene() {
    rs::Canvas* canvas = rs::NewCanvas("StartCanvas", 0);
    rs::Transform* root = canvas->transform();
    Title(root);
    Promotions(root);

    rs::GameObject* amObj = rs::NewGameObject("AdManager");
    auto* am = amObj->AddComponent<AdManager>();
    am->InterstitialIDAndroid = settings::kInterstitialUnit;
    am->RewardedAdIDAndroid = settings::kRewardedUnit;
    am->InterstitialIDiOS = settings::kInterstitialUnitIos;
    am->RewardedAdIDiOS = settings::kRewardedUnitIos;
    am->AppOpenAdID = settings::kAppOpenUnit;
    // The manager gets the controller, not the panel object that the controller shows and hides.
    am->loadingPanel = Loading(root);
    AgePanel(root, am);
}

}  // namespace content
