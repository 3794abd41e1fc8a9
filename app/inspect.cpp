/*
 * Builds JSON replies that describe the running scene to an automation script. Each handler takes
 * the split command line, reads live engine state at the moment of the call and keeps nothing for
 * the next one. A reply starts from CommandOk or CommandError with the command's first word, so a
 * handler needs at least one word in `words`. Arrays are joined by hand as text and put in with
 * Raw, nested objects likewise through str(). AddInspectionCommands is the way in from outside.
 */
#include "app/inspect.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/input/gamepad.h"
#include "platform/input/input.h"
#include "platform/object/camera.h"
#include "platform/object/object_refs.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/pad_focus.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"

namespace app {
namespace {

using rs::CommandError;
using rs::CommandLine;
using rs::CommandOk;
using rs::JsonObject;

// The caption a control shows: its own label, else the first one under it.
std::string CaptionOf(rs::GameObject* g) {
    // A label of its own that is empty does not count: the search below then decides.
    if (auto* t = g->GetComponent<rs::Text>(); t && !t->text().empty()) return t->text();
    if (auto* t = g->GetComponentInChildren<rs::Text>(); t) return t->text();
    return {};
}

// Lists the active, enabled controls of the overlay canvases; one that is greyed out is still
// listed, with `interactable` false. The screen point given is the one tested for `reachable`.
std::string Controls(const CommandLine& l) {
    std::string list;
    for (rs::Canvas* canvas : rs::Canvas::RootCanvases()) {
        if (canvas->renderMode != rs::RenderMode::ScreenSpaceOverlay) continue;
        rs::WalkCanvas(canvas, [&](const rs::UiVisit& v) {
            auto* s = v.object->GetComponent<rs::Selectable>();
            if (!s || !s->isActiveAndEnabled()) return;
            // Its middle on the screen, and whether a finger there would reach it (a panel in
            // front, or a clip, may cover it).
            const rs::Rect& r = v.frame.rect;
            // The rect is in the control's own frame, so its middle (x 10, width 40: 30) goes
            // through toCanvas first and only then to the screen, where Raycast works.
            rs::Vec2 at = canvas->CanvasToScreen(v.frame.toCanvas.Apply({r.x + r.width / 2, r.y + r.height / 2}));
            // The clip is in canvas units, so the point is taken back from the screen for that
            // test. Raycast must then return this very control; another one in front makes it
            // false.
            bool reachable = (!v.clipped || v.clip.Contains(canvas->ScreenToCanvas(at))) &&
                             rs::Ui::Raycast(at).control == s;
            list += (list.empty() ? "" : ",") +
                    JsonObject()
                        .Str("name", v.object->name)
                        .Str("id", rs::InstanceId(v.object))
                        .Str("path", rs::ObjectPath(v.object))
                        .Str("text", CaptionOf(v.object))
                        .Bool("interactable", s->IsInteractable())
                        .Bool("reachable", reachable)
                        .Bool("focused", rs::PadFocus::ringShown() && rs::PadFocus::focused() == s)
                        .Raw("screen", "[" + rs::JsonNumber(at.x) + "," + rs::JsonNumber(at.y) + "]")
                        .str();
        });
    }
    // Indexed by the number behind lastDevice: the names must keep that order, with one for each
    // value.
    static constexpr const char* kDevices[] = {"keyboard", "touch", "pad"};
    return CommandOk(l.words[0])
        .Raw("controls", "[" + list + "]")
        .Str("lastDevice", kDevices[static_cast<int>(rs::Input::lastDevice)])
        .Int("pads", rs::Gamepad::connected())
        .str();
}

// What follows the first word, cut from the raw text so that a name keeps its inner spaces: "ui
// Play Button " gives "Play Button". A lone word gives an empty string.
std::string Rest(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    i = i == std::string::npos ? text.size() : text.find_first_of(" \t", i);
    if (i == std::string::npos) return {};
    size_t b = text.find_first_not_of(" \t", i);
    size_t e = text.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : text.substr(b, e - b + 1);
}

std::string Ui(const CommandLine& l) {
    if (l.words.size() < 2) return CommandError(l.words[0], "usage: ui NAME");
    std::string why;
    rs::GameObject* g = rs::FindByReference(Rest(l.text), why);
    if (!g) return CommandError(l.words[0], why);
    JsonObject o = CommandOk(l.words[0]);
    o.Str("name", g->name)
        .Str("id", rs::InstanceId(g))
        .Str("path", rs::ObjectPath(g))
        .Bool("active", g->activeInHierarchy())
        .Bool("activeSelf", g->activeSelf())
        .Raw("rotation", rs::JsonVec3(g->transform()->localEulerAngles()));
    // A missing component is written as null, not left out, so the keys stay the same for every
    // object and an empty label differs from no label.
    if (auto* t = g->GetComponent<rs::Text>())
        o.Str("text", t->text());
    else
        o.Null("text");
    if (auto* img = g->GetComponent<rs::Image>())
        o.Num("fillAmount", img->fillAmount());
    else
        o.Null("fillAmount");
    if (auto* s = g->GetComponent<rs::Selectable>())
        o.Bool("interactable", s->IsInteractable());
    else
        o.Null("interactable");
    // A drop-down list: its value, and when open, which options show and where it lies on screen.
    if (auto* d = g->GetComponent<rs::Dropdown>()) {
        JsonObject list;
        list.Int("value", d->value()).Bool("expanded", d->expanded()).Num("scroll", d->scroll());
        if (d->expanded()) {
            rs::Rect r = d->ListRect();
            // Both stay -1 when no option fits wholly inside the list.
            int first = -1, last = -1;
            for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
                rs::Rect row = d->ItemRect(i);
                // Half a unit of slack absorbs rounding: in a list from 100 to 190, a row from
                // 99.6 counts, one ending at 191 does not.
                if (row.y >= r.y - 0.5f && row.y + row.height <= r.y + r.height + 0.5f) {
                    if (first < 0) first = i;
                    last = i;
                }
            }
            // Without a canvas the list is measured against itself, so `onScreen` comes out true.
            // Only its vertical extent is compared.
            rs::Rect area = r;
            if (auto* rt = d->rectTransform(); rt && rt->canvas()) area = rt->canvas()->rect();
            list.Int("firstShown", first).Int("lastShown", last)
                .Bool("onScreen", r.y >= area.y && r.y + r.height <= area.y + area.height);
        }
        o.Raw("list", list.str());
    } else {
        o.Null("list");
    }
    return o.str();
}

// Names one clip per playing source, so a clip playing on two sources appears twice.
std::string Sounds(const CommandLine& l) {
    std::string playing;
    for (auto& obj : rs::AllObjects()) {
        if (!obj->alive() || obj->destroying()) continue;
        for (rs::AudioSource* a : obj->GetComponents<rs::AudioSource>())
            if (a->isPlaying() && a->clip())
                playing += (playing.empty() ? "" : ",") + rs::JsonString(a->clip()->name);
    }
    JsonObject counts;
    for (auto& [name, n] : rs::AudioSource::PlayCounts()) counts.Int(name, n);
    return CommandOk(l.words[0]).Raw("playing", "[" + playing + "]").Raw("played", counts.str()).str();
}

// A ray that meets nothing is still a successful reply, with `hit` null; only a scene without a
// main camera is an error.
std::string Ray(const CommandLine& l) {
    rs::Camera* cam = rs::Camera::main();
    if (!cam) return CommandError(l.words[0], "there is no camera in this scene");
    rs::Vec3 origin = cam->transform()->position();
    rs::Vec3 dir = cam->transform()->forward();
    JsonObject o = CommandOk(l.words[0]);
    o.Raw("origin", rs::JsonVec3(origin)).Raw("direction", rs::JsonVec3(dir));
    rs::RaycastHit hit;
    if (!rs::Physics::Raycast(origin, dir, hit) || !hit.collider) return o.Null("hit").str();
    rs::GameObject* g = hit.collider->gameObject();
    return o
        .Raw("hit", JsonObject()
                        .Str("name", g->name)
                        .Str("id", rs::InstanceId(g))
                        .Str("path", rs::ObjectPath(g))
                        .Num("distance", hit.distance)
                        .Raw("point", rs::JsonVec3(hit.point))
                        .str())
        .str();
}

}  // namespace

// The handlers are local to this source, so a new probe needs its entry here to be reachable.
void AddInspectionCommands(rs::CommandTable& commands) {
    commands.Add("controls", Controls);
    commands.Add("ui", Ui);
    commands.Add("sounds", Sounds);
    commands.Add("ray", Ray);
}

}  // namespace app
