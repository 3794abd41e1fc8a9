/*
 * Routes pointer, typing and scripted input to the interface's controls. The input-phase hook
 * sends the pointers that belong to the interface through PointerDown, PointerMove and PointerUp,
 * which find the control under the point by Raycast and keep a UiPress record from press to
 * release. Scripted presses enter the same list under negative ids. The UiService singleton holds
 * that list, the focused field and the open drop-down, and the ui_detail functions change them for
 * the controls. Answers given by the pointer blocker that Install sets are remembered for the
 * frame, so the hook follows the same decision.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/loop/loop.h"
#include "platform/loop/time.h"
#include "platform/object/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pad_focus.h"
#include "platform/ui/screen_keyboard.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_state.h"

namespace rs {

// A drag shorter than this (canvas units) on an open list is still a tap.
static constexpr float kListDragSlop = 12.0f;
// A list let go faster than this (canvas units a second) glides on; a press on a list gliding
// faster than kListCatch stops it and picks nothing.
static constexpr float kListFlick = 150.0f;
static constexpr float kListCatch = 60.0f;
// Rows one notch of the mouse wheel scrolls an open list by.
static constexpr float kWheelRows = 3.0f;

UiService& UiService::Get() {
    static UiService s;
    return s;
}

void UiService::Reset() {
    UiService& s = Get();
    s.presses.clear();
    s.focused.reset();
    s.expanded.reset();
    s.answers.clear();
    s.answersFrame = -1;
}

// ---- Bookkeeping the controls call

namespace ui_detail {
void SetFocus(InputField* field) {
    UiService& s = UiService::Get();
    InputField* old = s.focused.get();
    // The new field is stored before the old one closes: if closing calls ClearFocus for the old
    // field, the comparison there leaves the new focus in place. SetExpanded keeps the same order.
    s.focused = field;
    if (old && old != field) old->DeactivateInputField();
}
void ClearFocus(InputField* field) {
    UiService& s = UiService::Get();
    if (s.focused.get() == field) s.focused.reset();
}
void SetExpanded(Dropdown* d) {
    UiService& s = UiService::Get();
    Dropdown* old = s.expanded.get();
    s.expanded = d;
    if (old && old != d) old->Hide();
}
void ClearExpanded(Dropdown* d) {
    UiService& s = UiService::Get();
    if (s.expanded.get() == d) s.expanded.reset();
}
void ForgetControl(const Selectable* c) {
    auto& v = UiService::Get().presses;
    v.erase(std::remove_if(v.begin(), v.end(), [c](const UiPress& p) { return p.control.get() == c; }), v.end());
}
bool IsPressed(const Selectable* c) {
    for (const UiPress& p : UiService::Get().presses)
        if (p.control.get() == c && p.inside) return true;
    return false;
}
}  // namespace ui_detail

// ---- Hit tests

namespace {
// Climbs from the hit object to the nearest enabled control, interactable or not, so that a
// greyed-out button is found and can absorb the press. stopAfter itself is still searched.
Selectable* ControlOf(GameObject* o, const GameObject* stopAfter) {
    for (GameObject* g = o; g; g = g->parentObject()) {
        for (Selectable* s : g->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
        if (g == stopAfter) break;
    }
    return nullptr;
}
}  // namespace

UiHit Ui::Raycast(Vec2 screen) {
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Canvases are tried from the back of the list, and the first with a hit ends the search, even
    // when the hit graphic belongs to no control. Within a canvas a later visit overwrites best,
    // so the last match wins.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (c->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        Vec2 p = c->ScreenToCanvas(screen);
        UiHit best;
        WalkCanvas(c, [&](const UiVisit& v) {
            if (v.clipped && !v.clip.Contains(p)) return;
            if (!v.frame.toCanvas.Invertible()) return;
            Vec2 local = v.frame.toCanvas.Inverse().Apply(p);
            if (!v.frame.rect.Contains(local)) return;
            for (Graphic* g : v.object->GetComponents<Graphic>())
                if (g->raycastTarget && g->isActiveAndEnabled()) best = {v.object, g, nullptr, c};
        });
        if (best.graphic) {
            best.control = ControlOf(best.object, c->gameObject());
            return best;
        }
    }
    return {};
}

Selectable* Ui::ControlAt(Vec2 screen) {
    Selectable* s = Raycast(screen).control;
    return s && s->IsInteractable() ? s : nullptr;
}

bool Ui::IsPointerOverUi(Vec2 screen) {
    if (UiService::Get().expanded) return true;
    return Raycast(screen).graphic != nullptr;
}

// ---- Pointer events

namespace {
UiPress* FindPress(int id) {
    for (UiPress& p : UiService::Get().presses)
        if (p.pointerId == id) return &p;
    return nullptr;
}

PointerEventData Event(int id, Vec2 at, Vec2 pressedAt) { return {id, at, pressedAt}; }

// A null control makes a record that holds the pointer id but sends no events: such a press is
// swallowed.
UiPress ControlPress(int id, Selectable* control, Vec2 at) {
    UiPress p;
    p.pointerId = id;
    p.control = control;
    p.inside = control != nullptr;
    p.pressPosition = at;
    return p;
}

Canvas* CanvasOf(const Selectable* s) {
    RectTransform* rt = s->rectTransform();
    return rt ? rt->canvas() : nullptr;
}
}  // namespace

bool Ui::anyPressHeld() { return !UiService::Get().presses.empty(); }

bool Ui::PointerDown(Vec2 screen, int id) {
    UiService& s = UiService::Get();
    Input::NoteActivity(true);
    if (FindPress(id)) PointerUp(screen, id);  // a lost release: end the old press first

    if (Dropdown* d = s.expanded.get()) {
        Canvas* c = CanvasOf(d);
        Vec2 p = c ? c->ScreenToCanvas(screen) : screen;
        if (d->ListRect().Contains(p)) {
            UiPress press;
            press.pointerId = id;
            press.pressPosition = screen;
            press.list = d;
            press.listPressPoint = p;
            press.scrollStart = d->scroll();
            // Starting as dragged is what makes the release pick nothing when the press caught a
            // gliding list. The speed has to be read before Fling(0) changes it.
            press.dragged = std::fabs(d->glide()) > kListCatch;
            d->Fling(0);
            s.presses.push_back(press);
            return true;
        }
        if (Raycast(screen).control != d) {  // outside: the list closes and the press ends here
            d->Hide();
            s.presses.push_back(ControlPress(id, nullptr, screen));
            return true;
        }
    }

    UiHit hit = Raycast(screen);
    // Editing ends here unless input is modal or the press lands on the field itself or on a
    // control with keepsTextFocus. This happens before the target hears of the press.
    if (InputField* f = s.focused.get();
        f && hit.control != f && !Input::modal() && !(hit.control && hit.control->keepsTextFocus))
        f->DeactivateInputField();
    if (!hit.graphic) return false;
    Selectable* target = hit.control && hit.control->IsInteractable() ? hit.control : nullptr;
    // Recorded even without a target, so a press on a bare panel or a greyed-out button is held by
    // the interface. The record goes in before OnPointerDown, so the handler already sees the
    // control as pressed.
    s.presses.push_back(ControlPress(id, target, screen));
    if (target) target->OnPointerDown(Event(id, screen, screen));
    return true;
}

void Ui::PointerMove(Vec2 screen, int id) {
    UiPress* p = FindPress(id);
    if (!p) return;
    if (Dropdown* d = p->list.get()) {
        Canvas* c = CanvasOf(d);
        Vec2 at = c ? c->ScreenToCanvas(screen) : screen;
        float dy = at.y - p->listPressPoint.y;
        // Once set it stays set: after a pull of 13 units the list keeps following, even back
        // within the 12-unit slop, and the release no longer picks a row.
        if (std::fabs(dy) > kListDragSlop) p->dragged = true;
        // The rows follow the finger: dragging up brings later options into view.
        float before = d->scroll();
        if (p->dragged) d->SetScroll(p->scrollStart + dy);
        // The finger's speed, smoothed over a few frames; a finger held still lets it fall to 0.
        if (float dt = Time::unscaledDeltaTime; dt > 0)
            p->scrollVelocity = 0.5f * p->scrollVelocity + 0.5f * (d->scroll() - before) / dt;
        return;
    }
    if (Selectable* c = p->control.get()) {
        p->inside = Raycast(screen).control == c;
        c->OnPointerDrag(Event(id, screen, p->pressPosition));
    }
}

void Ui::PointerUp(Vec2 screen, int id) {
    UiService& s = UiService::Get();
    UiPress* found = FindPress(id);
    if (!found) return;
    Input::NoteActivity();
    // Copied because the erase below shifts the vector and leaves `found` pointing at something
    // else. Removing the record first also means the handlers see the press as over.
    UiPress p = *found;
    s.presses.erase(s.presses.begin() + (found - s.presses.data()));

    if (Dropdown* d = p.list.get()) {
        // With a smoothed speed of 200 units a second, above the 150 limit, the list glides on; at
        // 100 it stays put. Both end without a choice, as the next line returns for a dragged
        // press.
        if (p.dragged && d->expanded() && std::fabs(p.scrollVelocity) > kListFlick) d->Fling(p.scrollVelocity);
        if (p.dragged || !d->expanded()) return;
        Canvas* c = CanvasOf(d);
        int i = d->ItemAt(c ? c->ScreenToCanvas(screen) : screen);
        if (i < 0) return;
        d->Hide();
        d->SetValue(i);
        return;
    }
    Selectable* c = p.control.get();
    if (!c || !c->isActiveAndEnabled()) return;
    // Tested before OnPointerUp, whose handler may move, hide or destroy things; alive() and
    // IsInteractable() are checked after it for the same reason.
    bool over = Raycast(screen).control == c;
    PointerEventData e = Event(id, screen, p.pressPosition);
    c->OnPointerUp(e);
    if (over && c->alive() && c->IsInteractable()) c->OnPointerClick(e);
}

// ---- Typing

void Ui::FeedText(std::string_view utf8) {
    if (Input::modal()) return;
    if (InputField* f = UiService::Get().focused.get()) {
        Input::NoteActivity();
        f->AppendText(utf8);
    }
}

void Ui::FeedKey(UiKey key) {
    InputField* f = UiService::Get().focused.get();
    if (!f || Input::modal()) return;
    Input::NoteActivity();
    if (key == UiKey::Backspace) f->Backspace();
    if (key == UiKey::Enter) f->DeactivateInputField();
}

InputField* Ui::focusedField() { return UiService::Get().focused.get(); }
Dropdown* Ui::expandedDropdown() { return UiService::Get().expanded.get(); }

// ---- Scripted presses

namespace {
// Looks at the object itself, without climbing to parents or testing what covers it, so a script
// can press a control that lies behind another. The first failed check fills `why`, when given.
Selectable* ScriptTarget(GameObject* o, std::string* why) {
    auto fail = [why](std::string m) -> Selectable* {
        if (why) *why = std::move(m);
        return nullptr;
    };
    if (!o || !o->alive()) return fail("no such object");
    Selectable* s = o->GetComponent<Selectable>();
    if (!s) return fail("'" + o->name + "' is not a control");
    if (!o->activeInHierarchy() || !s->isActiveAndEnabled()) return fail("'" + o->name + "' is not shown");
    if (!s->interactable) return fail("'" + o->name + "' is not interactable");
    return s;
}

// One negative id per control, derived from its slot: slot 0 gives -1, slot 7 gives -8. Release
// works out the same id again, so callers need not keep it.
int ScriptPointer(const Selectable* s) { return -1 - static_cast<int>(s->slotIndex()); }

Vec2 CentreOnScreen(const Selectable* s) {
    RectTransform* rt = s->rectTransform();
    Canvas* c = rt ? rt->canvas() : nullptr;
    if (!rt) return {};
    Rect r = rt->WorldRect();
    Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    return c ? c->CanvasToScreen(centre) : centre;
}
}  // namespace

bool Ui::Press(GameObject* o, std::string* why) {
    Selectable* s = ScriptTarget(o, why);
    if (!s) return false;
    int id = ScriptPointer(s);
    if (FindPress(id)) return true;  // already held
    Input::NoteActivity(true);
    Vec2 at = CentreOnScreen(s);
    UiService::Get().presses.push_back(ControlPress(id, s, at));
    s->OnPointerDown(Event(id, at, at));
    return true;
}

// Checks less than Press does, so that a control hidden or greyed out while held can still be let
// go. The pointer is taken to be where it pressed, so the click follows without a hit test.
bool Ui::Release(GameObject* o, std::string* why) {
    if (!o || !o->alive()) {
        if (why) *why = "no such object";
        return false;
    }
    Selectable* s = o->GetComponent<Selectable>();
    UiPress* p = s ? FindPress(ScriptPointer(s)) : nullptr;
    if (!p) {
        if (why) *why = "'" + o->name + "' is not held";
        return false;
    }
    Input::NoteActivity();
    UiPress copy = *p;
    auto& v = UiService::Get().presses;
    v.erase(v.begin() + (p - v.data()));
    if (!s->isActiveAndEnabled()) return true;  // it went away while held: nothing to send
    PointerEventData e = Event(copy.pointerId, copy.pressPosition, copy.pressPosition);
    s->OnPointerUp(e);
    if (s->alive() && s->IsInteractable()) s->OnPointerClick(e);
    return true;
}

bool Ui::Click(GameObject* o, std::string* why) { return Press(o, why) && Release(o, why); }

bool Ui::Type(GameObject* o, std::string_view text, std::string* why) {
    Selectable* s = ScriptTarget(o, why);
    auto* f = dynamic_cast<InputField*>(s);
    if (!f) {
        if (s && why) *why = "'" + o->name + "' is not an input field";
        return false;
    }
    f->ActivateInputField();
    f->AppendText(text);
    f->DeactivateInputField();
    return true;
}

bool Ui::Choose(GameObject* o, int index, std::string* why) {
    Selectable* s = ScriptTarget(o, why);
    auto* d = dynamic_cast<Dropdown*>(s);
    if (!d) {
        if (s && why) *why = "'" + o->name + "' is not a drop-down list";
        return false;
    }
    if (index < 0 || index >= static_cast<int>(d->options.size())) {
        if (why) *why = "'" + o->name + "' has no option " + std::to_string(index);
        return false;
    }
    d->Hide();
    d->SetValue(index);
    return true;
}

// ---- The Input-phase hook

namespace {
void RememberAnswer(Vec2 at, bool blocked) {
    UiService& s = UiService::Get();
    if (s.answersFrame != Time::frameCount) {
        s.answers.clear();
        s.answersFrame = Time::frameCount;
    }
    s.answers.push_back({at, blocked});
}

// Did the blocker answer for `at` this frame (and how)? -1 not asked, 0 no, 1 yes.
int AnswerFor(Vec2 at) {
    UiService& s = UiService::Get();
    if (s.answersFrame != Time::frameCount) return -1;
    // Positions are compared exactly, so an answer is found when the blocker was asked about the
    // very position the pointer reports.
    for (const auto& a : s.answers)
        if (a.position == at) return a.blocked ? 1 : 0;
    return -1;
}

// The open list glides on after a flick while no finger holds it, and takes the mouse wheel
// wherever the pointer is (it is modal: every press goes to it or closes it).
void ScrollOpenList() {
    Dropdown* d = Ui::expandedDropdown();
    if (!d) return;
    // The minus turns a negative y into a positive scroll: one notch of -1 with rows 40 high gives
    // ScrollBy(120). A running glide is stopped first.
    if (float notches = Input::mouseScrollDelta.y; notches != 0) {
        d->Fling(0);
        d->ScrollBy(-notches * kWheelRows * d->RowHeight());
    }
    for (const UiPress& p : UiService::Get().presses)
        if (p.list.get() == d) return;
    d->Glide(Time::unscaledDeltaTime);
}

void InputPhase() {
    ScrollOpenList();
    // Copy: a handler may feed input or reset the loop.
    std::vector<PointerState> pointers = Input::pointers();
    for (const PointerState& p : pointers) {
        if (p.down) {
            // Three cases: 1 sends the press to the interface, 0 leaves it to the world, and -1,
            // when nobody asked, falls back to a hit test here.
            int answer = AnswerFor(p.position);
            // Ours when the blocker kept it from the world; when the input service did not ask,
            // ours if no touch control claimed it and it lands on the interface.
            bool ours = answer == 1 || (answer < 0 && !p.overControl && Ui::IsPointerOverUi(p.position));
            if (ours) {
                Ui::PointerDown(p.position, p.id);
            } else if (InputField* f = Ui::focusedField()) {
                f->DeactivateInputField();  // a press on the world ends the typing
            }
        } else if (p.held) {
            Ui::PointerMove(p.position, p.id);
        }
        // A separate test rather than an else, so a tap that goes down and up within one frame
        // gets both events. Ids without a record are ignored.
        if (p.up) Ui::PointerUp(p.position, p.id);
    }
}
}  // namespace

void Ui::Install() {
    UiService& s = UiService::Get();
    if (s.installed) return;
    s.installed = true;
    Input::Install();
    Loop::AddHook(Slot::UiInput, InputPhase);
    PadFocus::Install();
    ScreenKeyboard::Install();
    Loop::AddResetHook(UiService::Reset);
    // Asked again later, IsPointerOverUi could answer differently: one pointer may close the open
    // list before a second is handled in the same frame. Remembering the answer keeps both sides
    // agreed.
    Input::SetPointerBlocker([](Vec2 at) {
        bool blocked = Ui::IsPointerOverUi(at);
        RememberAnswer(at, blocked);
        return blocked;
    });
}

}  // namespace rs
