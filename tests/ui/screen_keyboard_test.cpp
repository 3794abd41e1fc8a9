// The game's own on-screen keyboard: when it shows, that its keys type through the field's own
// path and limits without ending the editing, and that it fits at every screen shape.
#include "platform/ui/input_field.h"
#include "platform/ui/screen_keyboard.h"
#include "tests/ui/ui_fixture.h"

using namespace rs;

namespace {

// Sets up one input field with its own text object and leaves it unfocused; a test starts the
// editing with Edit or ActivateInputField.
class KeyboardTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* c = NewCanvas("C");
        GameObject* g = Element("Name", c->gameObject(), {960, 900}, {600, 90});
        g->AddComponent<Image>();
        GameObject* label = Element("NameText", g, {0, 0}, {600, 90}, {0.5f, 0.5f});
        field = g->AddComponent<InputField>();
        field->textComponent = Ref<Text>(label->AddComponent<Text>());
        field->characterLimit = 8;
    }
    void TearDown() override {
        // `always` is static, so a test that sets it would otherwise change the tests after it.
        ScreenKeyboard::always = false;
        UiTest::TearDown();
    }
    // A finger tap on the middle of the key called `name`.
    static void TapKey(const std::string& name) {
        GameObject* key = FindByName(name);
        // A failed ASSERT leaves only TapKey, not the test that called it, so the test goes on
        // after a missing key.
        ASSERT_NE(nullptr, key) << name;
        auto* rt = key->GetComponent<RectTransform>();
        Rect r = rt->WorldRect();
        // WorldRect is in canvas units while pointer events take screen positions, hence the
        // conversion.
        Vec2 at = rt->canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
        Ui::PointerDown(at, 1);
        Ui::PointerUp(at, 1);
    }
    void Edit() {
        Ui::PointerDown({960, 900});
        Ui::PointerUp({960, 900});
        // The keyboard follows the focus in a frame, so one runs before a test asks whether it is
        // shown.
        Loop::Frame(kDt);
    }
    InputField* field = nullptr;
};

}  // namespace

TEST_F(KeyboardTest, ItsKeysTypeIntoTheFieldWithinItsLimitAndDoneEndsTheEditing) {
    Loop::Frame(kDt);
    EXPECT_FALSE(ScreenKeyboard::shown());
    Edit();
    ASSERT_TRUE(ScreenKeyboard::shown()) << "no physical key was pressed: a tap on the field opens it";
    // Gives R, t, space, 6, 6, minus and stop: seven characters, one below the limit of 8. No
    // frame runs between the taps, so each key has to type at once.
    for (const char* k : {"KeyShift", "Key_r", "Key_t", "KeySpace", "Key_6", "Key_6", "Key_minus", "Key_stop"}) TapKey(k);
    EXPECT_TRUE(field->isFocused()) << "pressing its keys does not end the typing";
    EXPECT_EQ("Rt 66-.", field->text()) << "shift gives one capital";
    TapKey("KeyBackspace");
    EXPECT_EQ("Rt 66-", field->text());
    // Six characters are left after the backspace, so a and b fill the field to 8, and c and d are
    // dropped.
    for (const char* k : {"Key_a", "Key_b", "Key_c", "Key_d"}) TapKey(k);
    EXPECT_EQ("Rt 66-ab", field->text()) << "the field's limit holds";
    // The echo line is brought up to date in a frame. Its closing bar is not part of the field's
    // text.
    Loop::Frame(kDt);
    EXPECT_EQ("Rt 66-ab|", FindByName("KeyboardEchoText")->GetComponent<Text>()->text())
        << "the keyboard's own line shows what the field holds";
    TapKey("KeyDone");
    EXPECT_FALSE(field->isFocused());
    Loop::Frame(kDt);
    EXPECT_FALSE(ScreenKeyboard::shown());
}

TEST_F(KeyboardTest, APhysicalKeyboardHidesItUnlessTheSettingAsksForItAlways) {
    Edit();
    ASSERT_TRUE(ScreenKeyboard::shown());
    ScreenKeyboard::NotePhysicalKey();
    Loop::Frame(kDt);
    EXPECT_FALSE(ScreenKeyboard::shown()) << "a typist needs no keyboard on the screen";
    EXPECT_TRUE(field->isFocused()) << "the editing goes on";
    // The physical key noted above still counts and the field is not tapped again, so the setting
    // alone brings the keyboard back.
    ScreenKeyboard::always = true;
    Loop::Frame(kDt);
    EXPECT_TRUE(ScreenKeyboard::shown());
}

TEST_F(KeyboardTest, ItFitsTheScreenWithThumbSizedKeysAtEveryShape) {
    for (auto [w, h] : {std::pair{1280, 800}, {1024, 768}, {800, 600}, {1920, 1080}, {2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Window(w, h);
        // Activated directly, because Edit taps the fixed screen point (960, 900), which lies
        // outside the smaller windows.
        field->ActivateInputField();
        Loop::Frame(kDt);
        ASSERT_TRUE(ScreenKeyboard::shown());
        GameObject* board = FindByName("ScreenKeyboard");
        // The canvas's own rectangle, not the window's size, as the key rectangles are in canvas
        // units too.
        Rect screen = board->GetComponent<RectTransform>()->canvas()->rect();
        std::vector<Rect> keys;
        for (auto& o : AllObjects()) {
            if (!o->alive() || !o->activeInHierarchy() || !o->GetComponent<Button>()) continue;
            // True when the name does not begin with "Key". The name alone would not do, as
            // KeyboardEchoText begins that way too, so the line above also asks for a Button.
            if (o->name.rfind("Key", 0) != 0) continue;
            keys.push_back(o->GetComponent<RectTransform>()->WorldRect());
        }
        // Without the exact count, the checks below would pass on an empty list.
        ASSERT_EQ(42u, keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            const Rect& k = keys[i];
            EXPECT_GE(k.width, Selectable::kMinTouchSize);
            EXPECT_GE(k.height, Selectable::kMinTouchSize);
            EXPECT_TRUE(k.x >= 0 && k.y >= 0 && k.x + k.width <= screen.width && k.y + k.height <= screen.height)
                << "key " << i << " leaves the screen";
            // Starting at i + 1 compares each pair once, 861 pairs for 42 keys. Keys that merely
            // touch give an intersection of no width or height and pass.
            for (size_t j = i + 1; j < keys.size(); ++j) {
                Rect o = Intersect(k, keys[j]);
                EXPECT_FALSE(o.width > 0 && o.height > 0) << "keys " << i << " and " << j << " overlap";
            }
        }
        // Closes the keyboard before the next shape, so that it is opened afresh in each window.
        field->DeactivateInputField();
        Loop::Frame(kDt);
    }
}
