// The station's panels as a player sees them: every text fits its box at a readable size on the
// 1920x1080 reference canvas, and every control is big enough for a finger.
#include <functional>
#include <string>
#include <vector>

#include "platform/object/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "station_fixture.h"

namespace {

// Any object of that name, shown or not.
rs::GameObject* Named(const std::string& name) {
    // Objects that are dead or already being destroyed are passed over, so a leftover of that name
    // is not returned. The first match in the list wins, and null means there was none.
    for (auto& o : rs::AllObjects())
        if (o->alive() && !o->destroying() && o->name == name) return o.get();
    return nullptr;
}

// Visits the object itself, then its children, depth first. An inactive object ends the walk at
// that branch, so texts on a hidden tab are not measured.
void ForEachText(rs::GameObject* g, const std::function<void(rs::Text*)>& fn) {
    if (!g->activeInHierarchy()) return;
    if (auto* t = g->GetComponent<rs::Text>()) fn(t);
    for (rs::Transform* c : g->transform()->children()) ForEachText(c->gameObject(), fn);
}

}  // namespace

TEST_F(StationE2E, EveryPanelReadsWholeAndEveryButtonTakesAFinger) {
    StartStation();
    const char* panels[] = {"QualityPanel",           "MortgageNoticePanel",
                            "StationStickerPanel",    "MonitorPanel",
                            "NotHaveEnoughCashPanel", "WastePanel",
                            "SettingsPanel",          "LoanPanel",
                            "CarWashPurchasePanel",   "CarWashPurchasePanelNoLevel",
                            "WashStartCleaningPanel"};
    // Filled in the order of the names, so one index serves both lists below. Every panel is found
    // before the first is switched, and a missing one ends the test here.
    std::vector<rs::Ref<rs::GameObject>> all;
    for (const char* name : panels) {
        rs::GameObject* p = Named(name);
        ASSERT_NE(nullptr, p) << name;
        all.emplace_back(p);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(panels[i]);
        // The touch check below takes no panel as argument, so the other listed panels are hidden
        // first to keep their controls out of this one's result.
        for (auto& p : all) p->SetActive(false);
        all[i]->SetActive(true);
        // The monitor is looked at tab by tab.
        std::vector<std::string> pages = {""};
        // The single empty page gives other panels one pass with no tab switching. The monitor
        // gets three passes, each with one page active and the other two off.
        if (std::string(panels[i]) == "MonitorPanel") pages = {"DecorPage", "FuelPage", "MarketPage"};
        for (const std::string& page : pages) {
            if (!page.empty())
                for (const char* other : {"DecorPage", "FuelPage", "MarketPage"})
                    Named(other)->SetActive(page == other);
            Cmd("frames 2");
            ForEachText(all[i].get(), [&](rs::Text* t) {
                if (t->text().empty()) return;
                const rs::TextLayout& layout = t->layout();
                EXPECT_FALSE(layout.truncated) << t->gameObject()->name << " on " << page << ": '" << t->text() << "'";
                EXPECT_GE(layout.fontSize, 24.0f) << t->gameObject()->name << ": '" << t->text() << "'";
            });
            for (rs::Selectable* small : rs::Ui::CheckTouchTargets())
                ADD_FAILURE() << small->gameObject()->name << " is smaller than a fingertip";
        }
    }
}

TEST_F(StationE2E, AnyStationNameFitsTheSign) {
    const std::string names[] = {"Ölwerk Åsa – 加油站", std::string(300, 'M'),
                                 "A very long station name that goes on and on past the end of the sign board"};
    for (const std::string& name : names) {
        // The framework has already run SetUp once, so each round tears that station down and
        // builds a new one. The last round's station is left for the framework's own TearDown.
        TearDown();
        SetUp();
        StartStation({{"username", name}, {"QualityShowed", 1}});
        rs::Text* sign = rs::FindByName("GasStationNameText")->GetComponent<rs::Text>();
        EXPECT_EQ(name, sign->text()) << "the sign shows the name as stored";
        const rs::TextLayout& layout = sign->layout();
        rs::Rect box = sign->GetComponent<rs::RectTransform>()->rect();
        // An empty layout would pass the size checks below, so something must be drawn first. With
        // 300 letters M the text keeps all of them, while the bounds must still stay inside the
        // box.
        EXPECT_FALSE(layout.glyphs.empty());
        EXPECT_GE(layout.fontSize, 18.0f);
        EXPECT_LE(layout.bounds.width, box.width + 0.5f) << "nothing is drawn beside the sign";
        EXPECT_LE(layout.bounds.height, box.height + 0.5f) << "nothing is drawn above or below it";
        EXPECT_EQ(name, Cmd("store get username")["value"].s);
    }
}
