// The text field (typing, limits, backspace, end of editing, caret) and the drop-down list
// (open, pick, scroll by drag, flick and wheel, fit on the canvas, close).
#include "platform/input/input.h"
#include "platform/loop/time.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/utf8.h"
#include "tests/ui/ui_fixture.h"

using namespace rs;

namespace {
struct Field {
    InputField* field;
    Text* text;
    Image* placeholder;
};
Field MakeField(GameObject* parent, Vec2 pos) {
    GameObject* g = NewUiObject("Name", parent->transform());
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0});
    rt->anchoredPosition = pos;
    rt->sizeDelta = {500, 80};
    g->AddComponent<Image>();
    GameObject* tg = NewUiObject("Text", g->transform());
    tg->GetComponent<RectTransform>()->Stretch(10, 0, 10, 0);
    auto* text = tg->AddComponent<Text>();
    GameObject* pg = NewUiObject("Placeholder", g->transform());
    pg->GetComponent<RectTransform>()->Stretch();
    auto* ph = pg->AddComponent<Image>();
    auto* f = g->AddComponent<InputField>();
    f->textComponent = text;
    f->placeholder = ph;
    return {f, text, ph};
}
}  // namespace

TEST_F(UiTest, InputFieldTypingLimitAndBackspace) {
    Canvas* c = NewCanvas("C");
    Field f = MakeField(c->gameObject(), {500, 500});
    f.field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    f.field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    f.field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    Ui::FeedText("ignored");  // nothing focused yet
    EXPECT_TRUE(f.field->text().empty());
    EXPECT_TRUE(f.placeholder->enabled());

    Ui::PointerDown({500, 500});
    Ui::PointerUp({500, 500});
    ASSERT_TRUE(f.field->isFocused());
    EXPECT_TRUE(Ui::wantsTextInput());
    Ui::FeedText("Sta");
    Ui::FeedText("\xC3\xA9");          // é arrives whole from the text-input event
    Ui::FeedText("\xF0\x9F\x98\x80z"); // 😀 is the fifth character; z is one too many
    Ui::FeedText("\n\t");              // no breaks in a one-line field
    EXPECT_EQ(f.field->text(), "Sta\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(CountCodepoints(f.field->text()), 5u);
    EXPECT_EQ(f.text->text(), f.field->text());
    EXPECT_FALSE(f.placeholder->enabled());

    Ui::FeedKey(UiKey::Backspace);  // the emoji goes with all four bytes
    EXPECT_EQ(f.field->text(), "Sta\xC3\xA9");
    Ui::FeedKey(UiKey::Backspace);
    EXPECT_EQ(f.field->text(), "Sta");
    Ui::FeedText("\xFF");  // a bad byte becomes U+FFFD, one character
    EXPECT_EQ(f.field->text(), "Sta\xEF\xBF\xBD");
    EXPECT_EQ(changes, (std::vector<std::string>{"Sta", "Sta\xC3\xA9", "Sta\xC3\xA9\xF0\x9F\x98\x80", "Sta\xC3\xA9",
                                                 "Sta", "Sta\xEF\xBF\xBD"}));

    Ui::FeedKey(UiKey::Enter);
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Sta\xEF\xBF\xBD"}));
    Ui::FeedKey(UiKey::Backspace);  // no longer focused
    EXPECT_EQ(f.field->text(), "Sta\xEF\xBF\xBD");

    // Setting the text keeps the limit too; empty shows the placeholder again.
    f.field->SetText("Roadside Station");
    EXPECT_EQ(f.field->text(), "Roads");
    f.field->SetText("");
    EXPECT_TRUE(f.placeholder->enabled());
}

TEST_F(UiTest, InputFieldEndsEditingWhenPressedElsewhereOrHidden) {
    Canvas* c = NewCanvas("C");
    Field f = MakeField(c->gameObject(), {500, 500});
    std::vector<std::string> ends;
    f.field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    EXPECT_TRUE(Ui::Type(f.field->gameObject(), "Joe"));
    EXPECT_EQ(ends, (std::vector<std::string>{"Joe"}));

    f.field->ActivateInputField();
    Ui::PointerDown({1500, 900});  // empty screen
    Ui::PointerUp({1500, 900});
    EXPECT_FALSE(f.field->isFocused());
    f.field->ActivateInputField();
    f.field->gameObject()->SetActive(false);
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(Ui::focusedField(), nullptr);
    EXPECT_EQ(ends.size(), 3u);
}

TEST_F(UiTest, CaretBlinksInRealTimeWhilePaused) {
    Canvas* c = NewCanvas("C");
    Field f = MakeField(c->gameObject(), {500, 500});
    Time::timeScale = 0;  // the settings panel pauses the game
    f.field->ActivateInputField();
    std::vector<bool> seen;
    for (int i = 0; i < 60; ++i) {
        Loop::Frame(kDt);
        seen.push_back(f.field->caretVisible());
    }
    int flips = 0;
    for (size_t i = 1; i < seen.size(); ++i) flips += seen[i] != seen[i - 1];
    EXPECT_GE(flips, 1);  // 0.85 blinks a second: on and off within a second
    EXPECT_LE(flips, 2);
}

namespace {
Dropdown* MakeDropdown(GameObject* parent, Vec2 pos, int options) {
    GameObject* g = NewUiObject("Month", parent->transform());
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0});
    rt->anchoredPosition = pos;
    rt->sizeDelta = {300, 64};
    g->AddComponent<Image>();
    GameObject* cap = NewUiObject("Label", g->transform());
    cap->GetComponent<RectTransform>()->Stretch();
    auto* caption = cap->AddComponent<Text>();
    auto* d = g->AddComponent<Dropdown>();
    d->captionText = caption;
    std::vector<std::string> texts{"Month"};
    for (int i = 1; i < options; ++i) texts.push_back(std::to_string(i));
    d->AddOptions(texts);
    return d;
}
Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
}  // namespace

TEST_F(UiTest, DropdownReportsTheChosenValue) {
    std::vector<std::string> log;
    Canvas* c = NewCanvas("C");
    Dropdown* d = MakeDropdown(c->gameObject(), {500, 800}, 13);
    Button* behind = MakeButton("Behind", c->gameObject(), {500, 600}, {300, 100}, &log);  // under the open list
    std::vector<int> values;
    d->onValueChanged.AddListener([&](int v) { values.push_back(v); });
    EXPECT_EQ(d->captionText->text(), "Month");

    Ui::PointerDown({500, 800});
    Ui::PointerUp({500, 800});
    ASSERT_TRUE(d->expanded());
    Rect list = d->ListRect();
    EXPECT_NEAR(list.y + list.height, 768, 0.01f);  // opens below the control
    EXPECT_NEAR(list.height, 6 * d->itemHeight, 0.01f);
    EXPECT_TRUE(Ui::IsPointerOverUi({1800, 50}));  // an open list takes every press

    // A tap on option 3 picks it; the button under the list gets nothing.
    Vec2 row3 = Centre(d->ItemRect(3));
    ASSERT_TRUE(list.Contains(row3));
    Ui::PointerDown(row3);
    Ui::PointerUp(row3);
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(d->value(), 3);
    EXPECT_EQ(d->captionText->text(), "3");
    EXPECT_TRUE(log.empty());

    // The same option again: no report.
    Ui::Click(d->gameObject());
    ASSERT_TRUE(d->expanded());
    Vec2 again = Centre(d->ItemRect(3));
    Ui::PointerDown(again);
    Ui::PointerUp(again);
    EXPECT_EQ(values, (std::vector<int>{3}));

    // Dragging scrolls the long list and does not pick; a later tap picks from the scrolled rows.
    Ui::Click(d->gameObject());
    float before = d->scroll();
    Vec2 start = Centre(d->ListRect());
    Ui::PointerDown(start);
    Ui::PointerMove(start + Vec2{0, 40});
    Ui::PointerMove(start + Vec2{0, 200});
    Ui::PointerUp(start + Vec2{0, 200});
    EXPECT_TRUE(d->expanded());
    EXPECT_NEAR(d->scroll(), std::min(before + 200, 13 * d->itemHeight - d->ListRect().height), 0.01f);
    int picked = d->ItemAt(start);
    ASSERT_GT(picked, 5);
    Ui::PointerDown(start);
    Ui::PointerUp(start);
    EXPECT_EQ(d->value(), picked);

    // A press outside the open list only closes it.
    Ui::Click(d->gameObject());
    Ui::PointerDown({1800, 50});
    Ui::PointerUp({1800, 50});
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(values, (std::vector<int>{3, picked}));

    // Automation picks by index and reports like a tap.
    std::string why;
    EXPECT_TRUE(Ui::Choose(d->gameObject(), 12, &why));
    EXPECT_FALSE(Ui::Choose(d->gameObject(), 13, &why));
    EXPECT_EQ(why, "'Month' has no option 13");
    EXPECT_EQ(values, (std::vector<int>{3, picked, 12}));
    EXPECT_TRUE(log.empty());
    (void)behind;
}

TEST_F(UiTest, DropdownOpensUpwardsNearTheBottomAndDrawsOnTop) {
    Canvas* c = NewCanvas("C");
    Dropdown* d = MakeDropdown(c->gameObject(), {500, 100}, 4);
    Canvas* over = NewCanvas("Over", 10);
    Panel("Cover", over->gameObject())->GetComponent<Image>()->raycastTarget = false;
    d->Show();
    Rect list = d->ListRect();
    EXPECT_NEAR(list.y, 132, 0.01f);  // above the control's top edge
    EXPECT_NEAR(list.height, 4 * d->itemHeight, 0.01f);
    UiDrawList dl;
    Ui::BuildDrawList(dl);
    ASSERT_FALSE(dl.items.empty());
    EXPECT_EQ(dl.items.back().source, d);  // the list comes after every canvas
    d->gameObject()->SetActive(false);
    EXPECT_EQ(Ui::expandedDropdown(), nullptr);
}

// A list of 13 rows on a control in the middle of the canvas has room on neither side: it lies
// over the control, wholly on the canvas, with rows no shorter than a finger at every shape of
// window from 4:3 to 21:9.
TEST_F(UiTest, DropdownListFitsTheCanvasAtEveryAspectRatio) {
    struct Case {
        int w, h;
    } cases[] = {{960, 720}, {1280, 720}, {1920, 1080}, {1680, 720}, {2560, 1080}, {800, 600}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        Window(k.w, k.h);
        Canvas* c = NewCanvas("C");
        Rect area = c->rect();
        Dropdown* d = MakeDropdown(c->gameObject(), {500, area.height / 2}, 13);
        d->itemHeight = 72;
        d->maxVisibleItems = 13;
        d->Show();
        Rect list = d->ListRect();
        EXPECT_GE(list.y, area.y);
        EXPECT_LE(list.y + list.height, area.y + area.height);
        EXPECT_GE(d->RowHeight(), Selectable::kMinTouchSize);
        EXPECT_LE(d->RowHeight(), 72.0f);
        // Every row is shown when the canvas is tall enough for 13 finger-sized rows.
        if (area.height >= 13 * Selectable::kMinTouchSize + 40) {
            EXPECT_NEAR(list.height, 13 * d->RowHeight(), 0.01f);
            EXPECT_EQ(d->ItemAt(Centre(d->ItemRect(12))), 12);
        }
        c->gameObject()->SetActive(false);
    }
}

// With nothing chosen the list opens at openAtOption; once an option is chosen it opens there.
TEST_F(UiTest, DropdownOpensAtTheChosenOptionOrItsOpeningOne) {
    Canvas* c = NewCanvas("C");
    Dropdown* d = MakeDropdown(c->gameObject(), {500, 800}, 101);
    d->openAtOption = 31;
    d->Show();
    Rect list = d->ListRect();
    EXPECT_EQ(d->ItemAt({list.x + 10, list.y + list.height / 2}), 31);
    d->Hide();
    d->SetValueWithoutNotify(80);
    d->Show();
    EXPECT_EQ(d->ItemAt({list.x + 10, list.y + list.height / 2}), 80);
    d->Hide();
    d->SetValueWithoutNotify(100);  // the last option: the list stops at its end
    d->Show();
    EXPECT_EQ(d->ItemAt({list.x + 10, list.y + 1}), 100);
}

// The wheel scrolls the open list (three rows a notch, never past an end) and nothing when shut;
// a flick glides on and slows to a stop; a press on the gliding list stops it and picks nothing.
TEST_F(UiTest, DropdownScrollsWithTheWheelAndGlidesAfterAFlick) {
    Canvas* c = NewCanvas("C");
    Dropdown* d = MakeDropdown(c->gameObject(), {500, 800}, 60);
    Input::FeedMouseWheel(0, -1);
    Loop::Frame(kDt);
    EXPECT_EQ(d->scroll(), 0.0f);  // shut: the wheel is not the list's

    d->Show();
    Input::FeedMouseWheel(0, -2);  // towards the player: later options
    Loop::Frame(kDt);
    EXPECT_NEAR(d->scroll(), 6 * d->RowHeight(), 0.01f);
    Input::FeedMouseWheel(0, 10);
    Loop::Frame(kDt);
    EXPECT_EQ(d->scroll(), 0.0f);

    // A quick drag upwards, let go while moving.
    Rect list = d->ListRect();
    Vec2 at{list.x + 20, list.y + 40};
    Input::FeedPointer(at.x, at.y, true);
    Loop::Frame(kDt);
    for (int i = 1; i <= 4; ++i) {
        Input::FeedPointer(at.x, at.y + 30.0f * static_cast<float>(i), true);
        Loop::Frame(kDt);
    }
    Input::FeedPointer(at.x, at.y + 150, false);
    Loop::Frame(kDt);
    float released = d->scroll();
    EXPECT_GT(d->glide(), 0.0f);
    for (int i = 0; i < 20; ++i) Loop::Frame(kDt);
    float gliding = d->scroll();
    EXPECT_GT(gliding, released + 30);

    // A tap on the gliding list stops it where it is; no option is picked and the list stays.
    ASSERT_GT(d->glide(), 60.0f);
    Input::FeedPointer(at.x, at.y, true);
    Loop::Frame(kDt);
    Input::FeedPointer(at.x, at.y, false);
    Loop::Frame(kDt);
    EXPECT_EQ(d->glide(), 0.0f);
    EXPECT_TRUE(d->expanded());
    EXPECT_EQ(d->value(), 0);
    float stopped = d->scroll();
    for (int i = 0; i < 30; ++i) Loop::Frame(kDt);
    EXPECT_EQ(d->scroll(), stopped);

    // Left alone, a flick comes to rest by itself.
    d->Fling(3000);
    for (int i = 0; i < 300; ++i) Loop::Frame(kDt);
    EXPECT_EQ(d->glide(), 0.0f);
}
