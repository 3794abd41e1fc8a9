#include "platform/ui/slider.h"
#include "tests/ui/ui_fixture.h"

using namespace rs;

// A finger pressed on a slider sets it from where it is and carries it along while dragged,
// clamped at the ends, reporting each change once.
TEST_F(UiTest, ASliderFollowsTheFingerAlongItsTrack) {
    Canvas* c = NewCanvas("C");
    GameObject* g = Element("Volume", c->gameObject(), {700, 500}, {400, 60});  // x 500 .. 900
    g->AddComponent<Image>();
    auto* s = g->AddComponent<Slider>();
    std::vector<int> heard;
    s->onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    s->SetValueWithoutNotify(50);

    Ui::PointerDown({600, 500});
    EXPECT_EQ(25, s->value());
    Ui::PointerMove({800, 520});  // off the track vertically still drags
    EXPECT_EQ(75, s->value());
    Ui::PointerMove({2000, 500});
    EXPECT_EQ(100, s->value());
    Ui::PointerMove({2100, 500});
    Ui::PointerUp({2100, 500});
    EXPECT_EQ(heard, (std::vector<int>{25, 75, 100}));

    s->Step(-1);
    EXPECT_EQ(95, s->value()) << "the pad's left steps it down";
    s->interactable = false;
    Ui::PointerDown({500, 500});
    Ui::PointerUp({500, 500});
    EXPECT_EQ(95, s->value()) << "a slider that cannot be used keeps its value";
}
