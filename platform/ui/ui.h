#pragma once
// The user-interface service: presses on canvases, typing into fields, scripted presses for
// automation, and the frame's draw list.
//
// Installed lazily when the first Canvas is enabled (Install() may also be called by the host;
// it is idempotent). It then runs in the loop's Input phase right after the input service has
// latched the pointers (Slot::UiInput), so every control handler runs before this frame's
// Updates. It also installs the input service's pointer blocker: a press that lands on
// any raycast-target graphic (or anywhere while a drop-down list is open) reaches neither the
// look area nor the 3D objects behind it. Presses the touch kit's buttons and sticks claimed
// are left to them.
//
// Which control takes a press: the topmost raycast-target graphic under the pointer wins (later
// canvases by sort order over earlier ones, children over parents, later siblings over earlier
// ones; inactive objects and disabled graphics are skipped), and the press goes to the nearest
// enabled control on that graphic's object or above it. If that control is not interactable,
// the press is swallowed: nothing under it gets it either.
//
// Loop::Reset() forgets presses, focus and the open list; the hook and blocker stay.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"
#include "platform/ui/ui_mesh.h"

namespace rs {

class Canvas;
class Dropdown;
class GameObject;
class Graphic;
class InputField;
class Selectable;

enum class UiKey { Backspace, Enter };

// What lies under a screen point.
struct UiHit {
    GameObject* object = nullptr;  // the object of the topmost raycast-target graphic
    Graphic* graphic = nullptr;
    Selectable* control = nullptr;  // the control that graphic belongs to (maybe not interactable)
    Canvas* canvas = nullptr;
};

class Ui {
public:
    static void Install();

    // ---- Pointer events in screen pixels (bottom-left origin). The installed hook feeds them
    // from the input service; tests may call them directly. PointerDown returns true when the
    // press landed on the interface (taken or swallowed).
    static bool PointerDown(Vec2 screen, int pointerId = 0);
    static void PointerMove(Vec2 screen, int pointerId = 0);
    static void PointerUp(Vec2 screen, int pointerId = 0);

    // ---- Hit tests.
    static UiHit Raycast(Vec2 screen);
    // The control a press at `screen` would reach, or null (nothing there, or swallowed).
    static Selectable* ControlAt(Vec2 screen);
    // True when a press at `screen` would land on the interface.
    static bool IsPointerOverUi(Vec2 screen);

    // True while a press holds on to the interface (a finger, the mouse or a scripted press).
    static bool anyPressHeld();

    // ---- Typing, fed by the host from its text-input events. Go to the focused field only.
    // While a full-screen card has the screen (Input::modal()) typing is dropped, and presses on
    // the card leave the field being edited as it was, text and all.
    static void FeedText(std::string_view utf8);
    static void FeedKey(UiKey key);
    static InputField* focusedField();
    // True while a field is focused: the host shows the on-screen keyboard (SDL_StartTextInput).
    static bool wantsTextInput() { return focusedField() != nullptr; }
    static Dropdown* expandedDropdown();

    // ---- Scripted presses (automation). The control is the first one on `object`; each call
    // fails with a reason in `why` when there is none, when it is not active or when it is not
    // interactable. Press/Release hold it like a finger (onDown ... onUp, then onClick);
    // Click is both. Whether something covers the control is not checked.
    static bool Click(GameObject* object, std::string* why = nullptr);
    static bool Press(GameObject* object, std::string* why = nullptr);
    static bool Release(GameObject* object, std::string* why = nullptr);
    // Focuses the field on `object`, types `text` into it and ends the editing.
    static bool Type(GameObject* object, std::string_view text, std::string* why = nullptr);
    // Selects option `index` of the drop-down on `object` (reports a change like a tap would).
    static bool Choose(GameObject* object, int index, std::string* why = nullptr);

    // ---- Drawing. Fills `out` with every enabled canvas, bottom first, then the open list.
    static void BuildDrawList(UiDrawList& out);
    // Interactable controls on screen canvases smaller than Selectable::kMinTouchSize; each is
    // also named once in a debug line.
    static std::vector<Selectable*> CheckTouchTargets();
};

}  // namespace rs
