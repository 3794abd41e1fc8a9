/*
 * Builds a board of key buttons when it is needed and turns presses on them into text and key
 * events for the focused field. Install registers a frame hook and a reset hook. The frame hook
 * looks at the focused field and the physical-key flag, builds the canvas if there is none, shows
 * or hides it, and refreshes the echo line. A key's click runs Press, which feeds Ui and updates
 * the one-letter shift. These functions share one KeyboardState, whose object references are
 * checked before use because the objects can go away.
 */
#include "platform/ui/screen_keyboard.h"

#include <array>
#include <string>
#include <vector>

#include "platform/loop/loop.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"
#include "platform/object/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace rs {
namespace {

constexpr float kKeyWidth = ScreenKeyboard::kKeyWidth;
constexpr float kKeyHeight = ScreenKeyboard::kKeyHeight;
constexpr float kGap = 10.0f;
constexpr float kPad = 20.0f;
constexpr float kEchoHeight = 84.0f;
constexpr int kSortingOrder = 960;  // over every panel, under the house ads

enum class KeyKind { Char, Shift, Backspace, Space, Done };
struct KeyDef {
    const char* chars;  // the lower-case character, for Char keys
    KeyKind kind;
    float units;  // width in key widths
};

// Five rows of ten key widths each.
const std::vector<std::vector<KeyDef>>& Rows() {
    // Built once, on first use. The units of a row must add up to ten for its right edge to meet
    // the board's padding: the shift row is 1.5 + 7 + 1.5 and the bottom row 1 + 6 + 3.
    static const std::vector<std::vector<KeyDef>> rows = [] {
        std::vector<std::vector<KeyDef>> r(5);
        for (const char* c : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}) r[0].push_back({c, KeyKind::Char, 1});
        for (const char* c : {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"}) r[1].push_back({c, KeyKind::Char, 1});
        for (const char* c : {"a", "s", "d", "f", "g", "h", "j", "k", "l", "-"}) r[2].push_back({c, KeyKind::Char, 1});
        r[3].push_back({"", KeyKind::Shift, 1.5f});
        for (const char* c : {"z", "x", "c", "v", "b", "n", "m"}) r[3].push_back({c, KeyKind::Char, 1});
        r[3].push_back({"", KeyKind::Backspace, 1.5f});
        r[4].push_back({".", KeyKind::Char, 1});
        r[4].push_back({" ", KeyKind::Space, 6});
        r[4].push_back({"", KeyKind::Done, 3});
        return r;
    }();
    return rows;
}

struct KeyboardState {
    bool installed = false;
    // Stays set until Reset, so one physical key keeps the keyboard away for later fields too,
    // unless `always` is on.
    bool physical = false;
    std::function<SpritePtr()> sprite;
    Ref<GameObject> root;
    Ref<Text> echo;
    std::vector<std::pair<Ref<Text>, std::string>> letters;  // caption and its lower-case letter
    Ref<Image> shiftKey;
    bool shift = false;
};
KeyboardState& K() {
    static KeyboardState k;
    return k;
}

std::string Upper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// Brings the captions and the shift key's colour in line with k.shift; code that changes the flag
// while the board stands has to call it. The unlit colour repeats the one Build gives the dark
// keys, so change both together.
void ShowShift() {
    KeyboardState& k = K();
    for (auto& [label, lower] : k.letters)
        if (Text* t = label.get()) t->SetText(k.shift ? Upper(lower) : lower);
    if (Image* s = k.shiftKey.get()) s->color = k.shift ? Color(0.95f, 0.7f, 0.15f, 1) : Color(0.36f, 0.4f, 0.47f, 1);
}

void Press(const KeyDef& key) {
    KeyboardState& k = K();
    switch (key.kind) {
        case KeyKind::Char: {
            std::string c = key.chars;
            Ui::FeedText(k.shift ? Upper(c) : c);
            // Shift covers one character: it is dropped once the text has gone out. A digit or a
            // hyphen uses it up as well, while Space and Backspace leave it on.
            if (k.shift) {
                k.shift = false;
                ShowShift();
            }
            break;
        }
        case KeyKind::Space: Ui::FeedText(" "); break;
        case KeyKind::Backspace: Ui::FeedKey(UiKey::Backspace); break;
        case KeyKind::Shift:
            k.shift = !k.shift;
            ShowShift();
            break;
        case KeyKind::Done: Ui::FeedKey(UiKey::Enter); break;
    }
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, int size, Color color,
            TextAnchor align) {
    GameObject* g = NewUiObject(name, parent);
    g->GetComponent<RectTransform>()->Stretch(16, 0, 16, 0);
    auto* t = g->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->fontStyle = FontStyle::Bold;
    t->raycastTarget = false;
    return t;
}

// Places the rectangle from the parent's bottom centre, with the pivot at its own lower left
// corner, so r.x counts from the middle: the board passes -width / 2 to sit centred.
Image* Panel(Transform* parent, const std::string& name, Rect r, Color color, const SpritePtr& sprite) {
    GameObject* g = NewUiObject(name, parent);
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    auto* img = g->AddComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    if (sprite && sprite->sliced()) img->type = ImageType::Sliced;
    return img;
}

void Build() {
    KeyboardState& k = K();
    SpritePtr sprite = k.sprite ? k.sprite() : nullptr;
    Canvas* canvas = NewCanvas("ScreenKeyboardCanvas", kSortingOrder);
    k.root = Ref<GameObject>(canvas->gameObject());
    k.letters.clear();
    Transform* root = canvas->transform();
    // With 128 by 96 keys, gaps of 10 and padding of 20, rowWidth is 1280 + 90 = 1370, keysHeight
    // is 480 + 40 = 520, and the board is 1410 by 664. The third kPad is the space between the
    // keys and the echo line.
    const float rowWidth = 10 * kKeyWidth + 9 * kGap;
    const int rows = static_cast<int>(Rows().size());
    const float keysHeight = rows * kKeyHeight + (rows - 1) * kGap;
    const float width = rowWidth + 2 * kPad, height = keysHeight + kEchoHeight + 3 * kPad;
    // The board takes every press on it, so a missed key never reaches the world or a panel.
    Image* board = Panel(root, "ScreenKeyboard", {-width / 2, 0, width, height}, Color(0.1f, 0.12f, 0.15f, 0.96f),
                         sprite);
    Transform* bt = board->transform();
    // Re-anchors a panel to the board's lower left corner, since Panel anchors at the bottom
    // centre. The pivot stays at the lower left, so x and y count from the board's corner.
    auto place = [&](Image* img, float x, float y, float w, float h) {
        auto* rt = img->GetComponent<RectTransform>();
        rt->SetAnchors({0, 0});
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
    };
    Image* echoBack = Panel(bt, "KeyboardEcho", {}, Color(0.97f, 0.97f, 0.95f, 1), sprite);
    place(echoBack, kPad, kPad * 2 + keysHeight, rowWidth, kEchoHeight);
    echoBack->raycastTarget = false;
    k.echo = Ref<Text>(Label(echoBack->transform(), "KeyboardEchoText", "", 44, Color(0.1f, 0.1f, 0.12f, 1),
                             TextAnchor::MiddleLeft));
    for (int r = 0; r < rows; ++r) {
        float x = kPad;
        // Row 0, the digits, goes on top because y grows upwards: 20 + 4 * 106 = 444 for it, and
        // 20 for the last row.
        float y = kPad + static_cast<float>(rows - 1 - r) * (kKeyHeight + kGap);
        for (const KeyDef& key : Rows()[static_cast<size_t>(r)]) {
            // A wide key also takes the gaps it spans, which keeps the rows flush: Space is 6 *
            // 128 + 5 * 10 = 818, a 1.5 key 192 + 5 = 197.
            float w = key.units * kKeyWidth + (key.units - 1) * kGap;
            std::string caption = key.kind == KeyKind::Char    ? key.chars
                                  : key.kind == KeyKind::Shift ? "Shift"
                                  : key.kind == KeyKind::Space ? "space"
                                  : key.kind == KeyKind::Done  ? "Done"
                                                               : "\xE2\x8C\xAB";  // the erase-left sign
            std::string name = key.kind == KeyKind::Char    ? std::string("Key_") + (key.chars[0] == '-' ? "minus" : key.chars[0] == '.' ? "stop" : key.chars)
                               : key.kind == KeyKind::Shift ? "KeyShift"
                               : key.kind == KeyKind::Space ? "KeySpace"
                               : key.kind == KeyKind::Done  ? "KeyDone"
                                                            : "KeyBackspace";
            Color color = key.kind == KeyKind::Done ? Color(0.16f, 0.62f, 0.33f, 1)
                          : key.kind == KeyKind::Char ? Color(0.86f, 0.88f, 0.91f, 1)
                                                      : Color(0.36f, 0.4f, 0.47f, 1);
            Image* img = Panel(bt, name, {}, color, sprite);
            place(img, x, y, w, kKeyHeight);
            auto* b = img->gameObject()->AddComponent<Button>();
            b->targetGraphic = Ref<Graphic>(img);
            // Without this, PointerDown would end the editing before the key's click could feed
            // its character.
            b->keepsTextFocus = true;
            KeyDef def = key;
            b->onClick.AddListener([def] { Press(def); });
            Color ink = key.kind == KeyKind::Char ? Color(0.1f, 0.1f, 0.12f, 1) : Color::White();
            Text* t = Label(img->transform(), name + "Label", caption, key.kind == KeyKind::Char ? 46 : 36, ink,
                            TextAnchor::MiddleCenter);
            if (key.kind == KeyKind::Char && key.chars[0] >= 'a' && key.chars[0] <= 'z')
                k.letters.push_back({Ref<Text>(t), key.chars});
            if (key.kind == KeyKind::Shift) k.shiftKey = Ref<Image>(img);
            x += w + kGap;
        }
    }
    k.shift = false;
    ShowShift();
}

// The board is kept between uses and switched on and off rather than rebuilt; if its root has gone
// away, a new one is built when a field next needs it.
void Frame() {
    KeyboardState& k = K();
    InputField* field = Ui::focusedField();
    bool want = field && (ScreenKeyboard::always || !k.physical);
    if (want && !k.root) Build();
    if (GameObject* root = k.root.get()) {
        if (root->activeSelf() != want) root->SetActive(want);
        if (want && k.echo) k.echo->SetText(field->text() + "|");
        // Hiding drops a pending shift, so the next field starts in lower case.
        if (!want && k.shift) {
            k.shift = false;
            ShowShift();
        }
    }
}

// Lets go of the references without destroying the objects, so a later Frame builds a new board.
// The installed flag and the sprite supplier are kept.
void Reset() {
    KeyboardState& k = K();
    k.physical = false;
    k.root = {};
    k.echo = {};
    k.letters.clear();
    k.shiftKey = {};
    k.shift = false;
}

}  // namespace

void ScreenKeyboard::Install() {
    KeyboardState& k = K();
    if (k.installed) return;
    k.installed = true;
    Loop::AddHook(Slot::UiInput, Frame);
    Loop::AddResetHook(Reset);
}

void ScreenKeyboard::NotePhysicalKey() { K().physical = true; }
bool ScreenKeyboard::physicalKeyUsed() { return K().physical; }
bool ScreenKeyboard::shown() {
    GameObject* r = K().root.get();
    return r && r->activeInHierarchy();
}
// Read when the board is built, so a sprite set later does not change a board that already stands.
void ScreenKeyboard::SetKeySprite(std::function<SpritePtr()> sprite) { K().sprite = std::move(sprite); }

}  // namespace rs
