// The station's and the car wash's interfaces walked rectangle by rectangle on the live scene:
// the counters with the largest values saved progress can hold, and every panel shown on its own
// at window sizes from 800x600 to 3840x2160. Panels are found by name in the scene, so new ones
// are checked as they are added.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/loop/settings.h"
#include "platform/object/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/utf8.h"
#include "progress/pref_keys.h"
#include "station_fixture.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Panels (and their variants, "...PanelNoLevel"), and the pages of tabbed panels, shown one at a
// time.
bool IsPanel(const rs::GameObject* g) {
    if (EndsWith(g->name, "Canvas")) return false;
    return g->name.find("Panel") != std::string::npos || EndsWith(g->name, "Page");
}

bool Under(const rs::GameObject* g, const rs::GameObject* ancestor) {
    for (const rs::Transform* t = g->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// The nearest panel above `g` (itself included), or null for the always-shown interface.
const rs::GameObject* PanelOf(const rs::GameObject* g) {
    for (const rs::Transform* t = g->transform(); t; t = t->parent())
        if (IsPanel(t->gameObject())) return t->gameObject();
    return nullptr;
}

struct Piece {
    rs::GameObject* object;
    const rs::GameObject* panel;
    bool control;    // a selectable; otherwise a label's drawn lines
    rs::Rect area;   // canvas units, clipped as drawn
    std::string text;
};

bool Empty(const rs::Rect& r) { return r.width <= 0 || r.height <= 0; }

// Every active label and control on the screen canvases, where they are drawn.
std::vector<Piece> Pieces() {
    std::vector<Piece> out;
    for (rs::Canvas* canvas : rs::Canvas::RootCanvases()) {
        if (canvas->renderMode != rs::RenderMode::ScreenSpaceOverlay) continue;
        rs::WalkCanvas(canvas, [&](const rs::UiVisit& v) {
            auto clip = [&](rs::Rect r) { return v.clipped ? rs::Intersect(r, v.clip) : r; };
            if (auto* s = v.object->GetComponent<rs::Selectable>(); s && s->isActiveAndEnabled()) {
                rs::Rect r = clip(rs::TransformRect(v.frame.toCanvas, v.frame.rect));
                if (!Empty(r)) out.push_back({v.object, PanelOf(v.object), true, r, ""});
            }
            auto* t = v.object->GetComponent<rs::Text>();
            if (!t || !t->isActiveAndEnabled() || t->text().empty() || t->color.a <= 0.01f) return;
            const rs::TextLayout& l = t->layout();
            if (l.glyphs.empty()) return;
            rs::Rect b = l.bounds;
            rs::Rect own{v.frame.rect.x + b.x, v.frame.rect.y + b.y, b.width, b.height};
            rs::Rect r = clip(rs::Intersect(rs::TransformRect(v.frame.toCanvas, own),
                                            rs::TransformRect(v.frame.toCanvas, v.frame.rect)));
            if (!Empty(r)) out.push_back({v.object, PanelOf(v.object), false, r, t->text()});
        });
    }
    return out;
}

std::string Describe(const Piece& p) {
    return (p.control ? "control " : "label ") + p.object->name + (p.text.empty() ? "" : " '" + p.text + "'");
}

// Shows `panel` (with the panels it sits in) and hides every other one; null hides them all.
void ShowOnly(const std::vector<rs::Ref<rs::GameObject>>& panels, rs::GameObject* panel) {
    for (auto& p : panels)
        if (p) p->SetActive(false);
    if (!panel) return;
    for (rs::Transform* t = panel->transform(); t; t = t->parent())
        if (IsPanel(t->gameObject())) t->gameObject()->SetActive(true);
}

std::vector<rs::Ref<rs::GameObject>> AllPanels() {
    std::vector<rs::Ref<rs::GameObject>> out;
    for (auto& o : rs::AllObjects())
        if (o->alive() && !o->destroying() && IsPanel(o.get()) && o->GetComponent<rs::RectTransform>())
            out.emplace_back(o.get());
    return out;
}

// Characters a label must show: everything but line breaks and other control characters.
size_t Drawable(const std::string& text) {
    size_t n = 0;
    for (uint32_t cp : rs::DecodeUtf8(text)) n += cp >= 0x20 && cp != 0x7F;
    return n;
}

rs::GameObject* Named(const std::string& name) {
    for (auto& o : rs::AllObjects())
        if (o->alive() && !o->destroying() && o->name == name) return o.get();
    return nullptr;
}

// 4:3, 5:4, 16:10 (a Steam Deck's 1280x800), 16:9, 21:9 and a 4K screen.
const int kWindowSizes[][2] = {{800, 600}, {1024, 768}, {1280, 1024}, {1280, 800}, {1920, 1080}, {2560, 1080}, {3840, 2160}};

// Every panel shown on its own (and the HUD with none) at every window size: what it draws must
// not overlap itself. Panels named in `hudPanels` are part of the HUD: they stay shown and are
// checked with it.
void ExpectNoOverlapsAtAnyWindowSize(const std::vector<std::string>& hudPanels = {}) {
    std::vector<rs::Ref<rs::GameObject>> all = AllPanels(), panels, hud;
    for (auto& p : all)
        (std::find(hudPanels.begin(), hudPanels.end(), p->name) != hudPanels.end() ? hud : panels).push_back(p);
    ASSERT_GT(panels.size(), 5u) << "the panels were found by name";
    std::vector<rs::GameObject*> views = {nullptr};
    for (auto& p : panels) views.push_back(p.get());
    auto owner = [&](const Piece& p) -> const rs::GameObject* {
        for (auto& h : hud)
            if (p.panel == h.get()) return nullptr;
        return p.panel;
    };
    for (auto& size : kWindowSizes) {
        rs::ScreenSize::width = size[0];
        rs::ScreenSize::height = size[1];
        const std::string window = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        for (rs::GameObject* view : views) {
            if (view && !view->alive()) continue;
            ShowOnly(panels, view);
            for (auto& h : hud)
                if (h) h->SetActive(true);
            const std::string where = (view ? view->name : std::string("the HUD")) + " at " + window;
            std::vector<Piece> pieces = Pieces();
            // What the shown panel draws, against itself; the panels under it are covered.
            std::vector<const Piece*> mine;
            for (const Piece& p : pieces)
                if (owner(p) == view) mine.push_back(&p);
            for (size_t i = 0; i < mine.size(); ++i)
                for (size_t j = i + 1; j < mine.size(); ++j) {
                    const Piece& a = *mine[i];
                    const Piece& b = *mine[j];
                    // A control's own caption lies on it.
                    if (a.control && Under(b.object, a.object)) continue;
                    if (b.control && Under(a.object, b.object)) continue;
                    rs::Rect o = rs::Intersect(a.area, b.area);
                    if (o.width > 1.0f && o.height > 1.0f)
                        ADD_FAILURE() << where << ": " << Describe(a) << " overlaps " << Describe(b) << " by "
                                      << o.width << "x" << o.height;
                }
        }
    }
}

// The money counters' coins (a "Coin" beside a "DollarText") stay clear of the digits drawn.
void ExpectCoinsClearOfTheMoney(const std::string& where) {
    int seen = 0;
    for (auto& o : rs::AllObjects()) {
        if (!o->alive() || o->name != "DollarText" || !o->activeInHierarchy()) continue;
        rs::Transform* box = o->transform()->parent();
        if (!box) continue;
        for (int i = 0; i < box->childCount(); ++i) {
            rs::GameObject* coin = box->GetChild(i)->gameObject();
            if (coin->name != "Coin") continue;
            ++seen;
            rs::UiFrame f = rs::ResolveFrame(o.get());
            const rs::TextLayout& l = o->GetComponent<rs::Text>()->layout();
            rs::Rect b = l.bounds;
            rs::Rect digits = rs::TransformRect(f.toCanvas, {f.rect.x + b.x, f.rect.y + b.y, b.width, b.height});
            rs::Rect o2 = rs::Intersect(digits, coin->GetComponent<rs::RectTransform>()->WorldRect());
            EXPECT_FALSE(o2.width > 0.5f && o2.height > 0.5f)
                << where << ": the coin covers " << o2.width << " units of '" << o->GetComponent<rs::Text>()->text()
                << "'";
        }
    }
    EXPECT_GT(seen, 0) << where << ": a money counter with its coin was found";
}

class InterfaceLayout : public StationE2E {
protected:
    void TearDown() override {
        rs::ScreenSize::width = 1920;
        rs::ScreenSize::height = 1080;
        StationE2E::TearDown();
    }
};

}  // namespace

TEST_F(InterfaceLayout, NumbersShowEveryDigitAtTheLargestSavedValues) {
    struct Case {
        int money, level, reserve;
        const char* note;
    };
    const std::string longName(200, 'W');
    for (const Case& c : std::vector<Case>{{-2147483647 - 1, 1000, 100000, "the lowest money"},
                                           {2147483647, 1000, 100000, "the highest money"},
                                           {1234567, 100, 0, "seven digits, three-digit level"}}) {
        SCOPED_TRACE(c.note);
        TearDown();
        SetUp();
        StartStation({{std::string(keys::Doller), c.money},
                      {std::string(keys::Level), c.level},
                      {std::string(keys::GasTankerSize), c.reserve},
                      {std::string(keys::CurrentGasReserved), c.reserve},
                      {std::string(keys::username), longName},
                      {std::string(keys::QualityShowed), 1}});
        Cmd("frames 2");
        Json s = State();
        EXPECT_EQ(static_cast<double>(c.money), s["money"].n);
        std::vector<rs::Ref<rs::GameObject>> panels = AllPanels();
        std::vector<rs::GameObject*> views = {nullptr};
        for (auto& p : panels) views.push_back(p.get());
        bool sawMoney = false, sawLevel = false;
        for (rs::GameObject* view : views) {
            if (view && !view->alive()) continue;
            ShowOnly(panels, view);
            for (const Piece& p : Pieces()) {
                if (p.control || p.panel != view) continue;
                auto* t = p.object->GetComponent<rs::Text>();
                if (p.text.find_first_of("0123456789") == std::string::npos) continue;
                sawMoney |= p.text.find(std::to_string(c.money)) != std::string::npos;
                sawLevel |= p.text == "Lv. " + std::to_string(c.level);
                const rs::TextLayout& l = t->layout();
                EXPECT_EQ(Drawable(p.text), l.glyphs.size())
                    << Describe(p) << " in " << (view ? view->name : "the HUD") << " shows "
                    << l.glyphs.size() << " characters";
                rs::Rect box = rs::ResolveFrame(p.object).rect;
                EXPECT_LE(l.bounds.width, box.width + 0.5f) << Describe(p) << " runs out of its box";
            }
        }
        EXPECT_TRUE(sawMoney) << "the money counter was found";
        EXPECT_TRUE(sawLevel) << "the level badge was found";
    }
}

TEST_F(InterfaceLayout, NoPanelHasTextOrControlsOverlappingAtAnyWindowSize) {
    StartStation({{std::string(keys::QualityShowed), 1}});
    Cmd("frames 2");
    ExpectNoOverlapsAtAnyWindowSize();
}

// Closed, as the station starts, the curtain's strips leave no gap anywhere on the screen, at
// every window shape; opened, they are all out of view.
TEST_F(InterfaceLayout, TheCurtainCoversTheWholeScreenAtEveryWindowSize) {
    StartStation({{std::string(keys::QualityShowed), 1}});
    Cmd("frames 1");
    rs::GameObject* curtain = Named("Curtain");
    ASSERT_NE(nullptr, curtain);
    auto strips = [&] {
        std::vector<rs::Rect> out;
        for (int i = 0; i < curtain->transform()->childCount(); ++i)
            out.push_back(curtain->transform()->GetChild(i)->gameObject()->GetComponent<rs::RectTransform>()->WorldRect());
        return out;
    };
    auto covered = [](const std::vector<rs::Rect>& rects, float x, float y) {
        for (const rs::Rect& r : rects)
            if (x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height) return true;
        return false;
    };
    for (auto& size : kWindowSizes) {
        rs::ScreenSize::width = size[0];
        rs::ScreenSize::height = size[1];
        const std::string window = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        rs::Rect screen = curtain->GetComponent<rs::RectTransform>()->WorldRect();
        std::vector<rs::Rect> closed = strips();
        ASSERT_EQ(8u, closed.size());
        for (int i = 0; i <= 40; ++i)
            for (float fy : {0.0f, 0.5f, 1.0f}) {
                float x = screen.x + screen.width * static_cast<float>(i) / 40.0f;
                float y = screen.y + screen.height * fy;
                EXPECT_TRUE(covered(closed, x, y)) << window << ": nothing covers " << x << ", " << y;
            }
    }
    Cmd("seconds 1");
    rs::Rect screen = curtain->GetComponent<rs::RectTransform>()->WorldRect();
    for (const rs::Rect& r : strips()) EXPECT_LT(r.y + r.height, screen.y) << "a strip is still in view";
}

// The car wash on a later visit with every control of its HUD shown at once (the tool and spray
// buttons, the shop button, the use hint), its longest instruction and an aim readout.
class CarWashLayout : public InterfaceLayout {
protected:
    void OpenCarWash(int money) {
        rs::PlayerPrefs::SetInt(std::string(keys::Doller), money);
        rs::PlayerPrefs::SetInt(std::string(keys::MonitorTutorialFinished), 1);
        rs::PlayerPrefs::SetInt(std::string(keys::TutorialFinishedCar), 1);
        ASSERT_TRUE(Cmd("load 2")["ok"].b);
        Cmd("seconds 1");
        // Shown after the last frame: the aim would hide the readout and the hint again.
        for (const char* name : {"CarWashButtons", "SprayControls", "InventoryButton", "GrabHand", "AimReadout"}) {
            rs::GameObject* g = Named(name);
            ASSERT_NE(nullptr, g) << name;
            g->SetActive(true);
        }
        // The start button stands where the tool button comes once the wash runs: never both.
        Named("StartCleaningButton")->SetActive(false);
        Named("InstructionText")->GetComponent<rs::Text>()->SetText("Go to Water Gun Section");
        Named("AimReadout")->GetComponent<rs::Text>()->SetText(
            "Windows \xE2\x80\x94 100 %\nmost left: this side windows\nstep closer to spray");
        Named("DollarReward")->GetComponent<rs::Text>()->SetText("150");
        Named("XpReward")->GetComponent<rs::Text>()->SetText("10");
    }
};

TEST_F(CarWashLayout, TheMoneyShowsEveryDigitBesideItsCoinAtTheLargestSavedValues) {
    for (int money : {2147483647, -2147483647 - 1, 5100}) {
        SCOPED_TRACE(money);
        TearDown();
        SetUp();
        OpenCarWash(money);
        EXPECT_EQ(money, Cmd("carwash")["money"].i());
        bool sawMoney = false;
        for (const Piece& p : Pieces()) {
            if (p.text.find(std::to_string(money)) == std::string::npos) continue;
            sawMoney = true;
            const rs::TextLayout& l = p.object->GetComponent<rs::Text>()->layout();
            EXPECT_EQ(Drawable(p.text), l.glyphs.size())
                << Describe(p) << " shows " << l.glyphs.size() << " characters";
            EXPECT_LE(l.bounds.width, rs::ResolveFrame(p.object).rect.width + 0.5f)
                << Describe(p) << " runs out of its box";
        }
        EXPECT_TRUE(sawMoney) << "the money counter was found";
        for (auto& size : kWindowSizes) {
            rs::ScreenSize::width = size[0];
            rs::ScreenSize::height = size[1];
            ExpectCoinsClearOfTheMoney(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        }
    }
}

TEST_F(CarWashLayout, NoPanelHasTextOrControlsOverlappingAtAnyWindowSize) {
    OpenCarWash(5100);
    // The instruction banner belongs to the HUD: it must keep clear of the buttons beside it.
    ExpectNoOverlapsAtAnyWindowSize({"InstructionPanel"});
}

// Each page of the settings panel, as its tab shows it with the card's title, tabs and close
// button, at every window size: nothing overlaps and everything stays on the card.
TEST_F(InterfaceLayout, EverySettingsPageFitsTheSettingsCard) {
    StartStation({{std::string(keys::QualityShowed), 1}});
    Cmd("frames 2");
    Cmd("click SettingsButton");
    Cmd("frames 1");
    rs::GameObject* panel = Named("SettingsPanel");
    ASSERT_NE(nullptr, panel);
    rs::GameObject* card = panel->transform()->Find("Card")->gameObject();
    for (auto& size : kWindowSizes) {
        rs::ScreenSize::width = size[0];
        rs::ScreenSize::height = size[1];
        for (const char* tab : {"SettingsTabGeneral", "SettingsTabLook", "SettingsTabScreen", "SettingsTabControls"}) {
            const std::string where = std::string(tab) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]);
            Cmd(std::string("click ") + tab);
            std::vector<Piece> mine;
            for (const Piece& p : Pieces())
                if (Under(p.object, card)) mine.push_back(p);
            EXPECT_GT(mine.size(), 8u) << where;
            rs::Rect c = card->GetComponent<rs::RectTransform>()->WorldRect();
            for (size_t i = 0; i < mine.size(); ++i) {
                const Piece& a = mine[i];
                EXPECT_TRUE(a.area.x >= c.x - 0.5f && a.area.y >= c.y - 0.5f && a.area.x + a.area.width <= c.x + c.width + 0.5f &&
                            a.area.y + a.area.height <= c.y + c.height + 0.5f)
                    << where << ": " << Describe(a) << " leaves the card";
                for (size_t j = i + 1; j < mine.size(); ++j) {
                    const Piece& b = mine[j];
                    if (a.control && Under(b.object, a.object)) continue;
                    if (b.control && Under(a.object, b.object)) continue;
                    rs::Rect o = rs::Intersect(a.area, b.area);
                    if (o.width > 1.0f && o.height > 1.0f)
                        ADD_FAILURE() << where << ": " << Describe(a) << " overlaps " << Describe(b);
                }
            }
        }
    }
}
