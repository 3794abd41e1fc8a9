/*
 * Drives the game from text: Run reads one command per line, Execute answers it, and the answer
 * goes out as one line. The constructor registers the generic commands and AddSceneProbes adds
 * those of the loaded content to the same table. Handlers act through the game's own input,
 * interface, store and scene calls. Commands that take time advance the game themselves through
 * Frames, so the others only take effect on screen once a later command runs frames. A stop
 * request is latched in stopped_, which cuts frames short and turns the running command's answer
 * into an error.
 */
#include "app/automation.h"

#include "app/gamepads.h"
#include "app/inspect.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/frame.h"
#include "app/inspect.h"
#include "content/content.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input.h"
#include "platform/loop/scene.h"
#include "platform/loop/settings.h"
#include "platform/loop/time.h"
#include "platform/object/camera.h"
#include "platform/object/object_refs.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/render/render_system.h"
#include "platform/store/player_prefs.h"
#include "platform/store/pref_store.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui.h"

namespace app {
namespace {

using rs::CommandError;
using rs::CommandLine;
using rs::CommandOk;
using rs::JsonObject;

// Accepts a number only if it is the whole string, so "3.5m" fails at the m. An empty string needs
// its own test because strtod then stops at the terminator, which looks like success. A typed
// "inf" or "nan" is refused by isfinite. On failure `out` keeps its old value.
bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so a leftover error would reject a
    // good number.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The world's and the screen's reach: a number past it (1e39 is infinite as a float) would put
// the player or the pointer where the game cannot hold them.
constexpr double kWorldReach = 100000;  // metres from the origin
constexpr double kScreenReach = 100000;  // pixels

// The integer twin of ParseDouble. Base 10 is fixed, so "010" is ten and "0x10" fails at the x.
// Values outside long long fail through errno.
bool ParseInt(const std::string& s, long long& out) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno != 0) return false;
    out = v;
    return true;
}

// The rest of `line` after the first `words` words (for values with spaces).
std::string Rest(const std::string& line, int words) {
    // Each round skips blanks and then one word, so i ends just behind the last skipped word. For
    // "type hello world" and one word, i stops at 4, moves to 5 below, and "hello world" is
    // returned.
    size_t i = 0;
    for (int w = 0; w < words; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    // Only one blank is dropped, because further ones belong to the value: "type", two spaces and
    // "hi" yields " hi".
    if (i < line.size()) ++i;  // the one separating space
    // A line with too few words leaves i at its end, which gives an empty string.
    return line.substr(std::min(i, line.size()));
}

// What a name command names: the words from `first` to the end less `trailing` words, as typed
// (a path may hold spaces: "Car (2)/FillerHole").
std::string Reference(const CommandLine& l, int first, int trailing) {
    std::string rest = Rest(l.text, first);
    // Each round trims the end and then cuts the last word. For "hold Car (2)/FillerHole 3" with
    // one trailing word, the 3 goes and "Car (2)/FillerHole" stays, its inner space untouched. If
    // there are fewer words than rounds, the result is empty.
    for (int t = 0; t < trailing; ++t) {
        size_t end = rest.find_last_not_of(" \t\r");
        rest = end == std::string::npos ? "" : rest.substr(0, end + 1);
        size_t cut = rest.find_last_of(" \t");
        rest = cut == std::string::npos ? "" : rest.substr(0, cut);
    }
    size_t begin = rest.find_first_not_of(" \t");
    // A carriage return counts as a trailing blank, since getline leaves it on lines that end in
    // CR LF and it would otherwise become part of the name.
    size_t end = rest.find_last_not_of(" \t\r");
    return end == std::string::npos ? "" : rest.substr(begin, end + 1 - begin);
}

// Key names: a letter or digit, "space", "escape", or a key code number.
int KeyCodeOf(const std::string& name) {
    // Letters fold to lower case, so "W" and "w" are both code 119. A single digit means the
    // character: "5" is code 53, and key code 5 has to be written "05" to reach the number branch
    // below.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::tolower(static_cast<unsigned char>(name[0]));
    if (name == "space") return ' ';
    if (name == "escape") return 27;
    long long code;
    // The range test comes before the cast, so a huge number cannot wrap round into a valid code.
    if (ParseInt(name, code) && code >= 0 && code < rs::kKeyCodeCount) return static_cast<int>(code);
    return -1;
}

// The middle of what can be seen or hit of an object: its collider's bounds, else its position.
rs::Vec3 CentreOf(rs::GameObject* g) {
    // The origin comes last because it may lie at an object's foot or edge. The aim, drag and
    // sweep commands all go for this point.
    if (auto* c = g->GetComponent<rs::Collider>()) return c->bounds().center();
    if (auto* c = g->GetComponentInChildren<rs::Collider>()) return c->bounds().center();
    return g->transform()->position();
}

// Answers `store get`, and also a successful `store set`, which reads the value back so that the
// reply shows what the store holds and not what was typed. A missing key is an ordinary answer
// with exists false, not an error.
std::string PrefJson(const std::string& key) {
    JsonObject o = CommandOk("store");
    o.Str("key", key);
    const rs::PrefValue* v = rs::PlayerPrefs::Current().Find(key);
    if (!v) return o.Bool("exists", false).Null("value").str();
    o.Bool("exists", true);
    if (auto* i = std::get_if<int>(v)) return o.Str("type", "int").Int("value", *i).str();
    if (auto* f = std::get_if<float>(v)) return o.Str("type", "float").Num("value", *f).str();
    // Int and float are ruled out by now, so this must be a string; std::get would throw for any
    // further type added to PrefValue.
    return o.Str("type", "string").Str("value", std::get<std::string>(*v)).str();
}

// ---- commands that need nothing but the line

std::string Key(const CommandLine& l) {
    const auto& w = l.words;
    if (w.size() != 3 || (w[2] != "down" && w[2] != "up")) return CommandError(w[0], "usage: key NAME down|up");
    int code = KeyCodeOf(w[1]);
    if (code < 0) return CommandError(w[0], "unknown key '" + w[1] + "'");
    // One change is fed and no frame runs here, so a key tap takes a `down`, some frames and an
    // `up`.
    rs::Input::FeedKey(code, w[2] == "down", rs::KeySource::Script);
    return CommandOk(w[0]).Int("code", code).Str("state", w[2]).str();
}

// wheel DY: the mouse wheel turns DY notches (positive away from the player), next frame.
std::string Wheel(const CommandLine& l) {
    const auto& w = l.words;
    double dy;
    // The limit also keeps the cast to float below in range.
    if (w.size() != 2 || !ParseDouble(w[1], dy) || std::fabs(dy) > 1e4) return CommandError(w[0], "usage: wheel DY");
    rs::Input::FeedMouseWheel(0, static_cast<float>(dy));
    return CommandOk(w[0]).Num("notches", dy).str();
}

// press NAME, release NAME: a hold of an interface control in two steps.
std::string PressOrRelease(const CommandLine& l) {
    const auto& w = l.words;
    const std::string& cmd = w[0];
    if (w.size() < 2) return CommandError(cmd, "usage: " + cmd + " NAME");
    const std::string ref = Reference(l, 1, 0);
    std::string why;
    rs::GameObject* g = rs::FindByReference(ref, why);
    if (!g) return CommandError(cmd, why);
    // One function serves both commands and picks the action by the command word. No frame runs
    // here, so the length of the hold is set by what the script does in between.
    bool done = cmd == "press" ? rs::Ui::Press(g, &why) : rs::Ui::Release(g, &why);
    if (!done) return CommandError(cmd, why);
    return CommandOk(cmd).Str("name", ref).str();
}

// The index is the last word, so the name may hold spaces: "choose Year List 4" picks entry 4 of
// "Year List". The range test only makes the cast to int sound; whether the control has such an
// entry is for Ui::Choose to answer, and its refusal is reported.
std::string Choose(const CommandLine& l) {
    const auto& w = l.words;
    long long index;
    if (w.size() < 3 || !ParseInt(w.back(), index) || index < 0 || index > 100000)
        return CommandError(w[0], "usage: choose NAME INDEX");
    const std::string ref = Reference(l, 1, 1);
    std::string why;
    rs::GameObject* g = rs::FindByReference(ref, why);
    if (!g) return CommandError(w[0], why);
    if (!rs::Ui::Choose(g, static_cast<int>(index), &why)) return CommandError(w[0], why);
    return CommandOk(w[0]).Str("name", ref).Int("index", index).str();
}

// type TEXT: the keyboard's characters into the focused text field (a `click` on it focuses it).
std::string Type(const CommandLine& l) {
    const auto& w = l.words;
    if (w.size() < 2) return CommandError(w[0], "usage: type TEXT");
    rs::InputField* field = rs::Ui::focusedField();
    if (!field) return CommandError(w[0], "no text field is being edited; click one first");
    // Rest and not Reference, because blanks at either end are part of the text being typed.
    rs::Ui::FeedText(Rest(l.text, 1));
    return CommandOk(w[0]).Str("name", field->gameObject()->name).Str("text", field->text()).str();
}

// Turns the player to `yaw` and `pitch` (degrees), as the look controls would.
void TurnPlayer(rs::GameObject* player, float yaw, float pitch) {
    // A player with a walking controller is turned through that controller. Otherwise the angles
    // go straight to the transform, which also sets the roll to 0.
    if (auto* walker = player->GetComponent<rs::FirstPersonController>())
        walker->SetLookAngles(yaw, pitch);
    else
        player->transform()->SetLocalEulerAngles({pitch, yaw, 0});
}

// aim NAME turns the player to look at the object; teleport NAME puts the player's feet there.
std::string AimOrTeleport(const CommandLine& l) {
    const auto& w = l.words;
    const std::string& cmd = w[0];
    if (w.size() < 2)
        return CommandError(cmd, cmd == "aim" ? "usage: aim NAME" : "usage: teleport NAME | teleport X Y Z [YAW PITCH]");
    rs::GameObject* player = rs::FindWithTag("Player");
    // teleport X Y Z [YAW PITCH]: a place and, optionally, where to look (degrees).
    double n[5];
    // The word count alone does not settle the form: "teleport Big Car (2)" has four words too. It
    // counts as coordinates only if every word after the command parses; otherwise it falls
    // through to the name lookup. Six words at most means five numbers, which is the size of n.
    bool numbers = cmd == "teleport" && (w.size() == 4 || w.size() == 6);
    for (size_t i = 1; numbers && i < w.size(); ++i) numbers = ParseDouble(w[i], n[i - 1]);
    if (numbers) {
        for (int i = 0; i < static_cast<int>(w.size()) - 1; ++i) {
            // Tested on the doubles, before they are narrowed to float. The angles, when given,
            // share the limit.
            if (std::fabs(n[i]) > kWorldReach) {
                return CommandError(cmd, i < 3 ? "coordinates must lie within 100000 m of the world's origin"
                                               : "view angles must lie within 100000 degrees");
            }
        }
        if (!player) return CommandError(cmd, "there is no player in this scene");
        auto* walker = player->GetComponent<rs::FirstPersonController>();
        rs::Vec3 p{static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
        if (walker)
            walker->Teleport(p);
        else
            player->transform()->SetPosition(p);
        if (w.size() == 6) TurnPlayer(player, static_cast<float>(n[3]), static_cast<float>(n[4]));
        return CommandOk(cmd).Raw("position", rs::JsonVec3(p)).str();
    }
    // Reached by `aim` in every case and by `teleport` when its words are not all numbers. The
    // name is resolved before the player is checked, so a wrong name is reported first.
    const std::string ref = Reference(l, 1, 0);
    std::string why;
    rs::GameObject* target = rs::FindByReference(ref, why);
    if (!target) return CommandError(cmd, why);
    if (!player) return CommandError(cmd, "there is no player in this scene");
    auto* walker = player->GetComponent<rs::FirstPersonController>();
    if (cmd == "aim") {
        rs::Vec3 c = CentreOf(target);
        if (walker)
            walker->LookAt(c);
        else
            player->transform()->LookAt(c);
        return CommandOk(cmd).Str("name", ref).Raw("point", rs::JsonVec3(c)).str();
    }
    // The object's origin, not the middle that `aim` looks at.
    rs::Vec3 p = target->transform()->position();
    if (walker)
        walker->Teleport(p);
    else
        player->transform()->SetPosition(p);
    return CommandOk(cmd).Str("name", ref).Raw("position", rs::JsonVec3(p)).str();
}

std::string Objects(const CommandLine& l) {
    const auto& w = l.words;
    if (w.size() != 2) return CommandError(w[0], "usage: objects TAG");
    std::string list;
    // When the search finds nothing the loop leaves the list empty, and the answer is still ok
    // with "[]".
    for (rs::GameObject* o : rs::FindGameObjectsWithTag(w[1]))
        list += (list.empty() ? "" : ",") + JsonObject()
                                                .Str("name", o->name)
                                                .Str("id", rs::InstanceId(o))
                                                .Str("path", rs::ObjectPath(o))
                                                .Raw("position", rs::JsonVec3(o->transform()->position()))
                                                .Raw("rotation", rs::JsonVec3(o->transform()->eulerAngles()))
                                                .str();
    return CommandOk(w[0]).Str("tag", w[1]).Raw("objects", "[" + list + "]").str();
}

std::string Store(const CommandLine& l) {
    const auto& w = l.words;
    const std::string& cmd = w[0];
    if (w.size() >= 3 && w[1] == "get" && w.size() == 3) return PrefJson(w[2]);
    // At least five words, so a value must be present; more are allowed because a string may hold
    // spaces.
    if (w.size() >= 5 && w[1] == "set") {
        const std::string& key = w[2];
        const std::string& type = w[3];
        // Everything behind the type, blanks included: "store set K string two words" stores "two
        // words". Numbers must fill the whole rest, so "5 6" or a blank after the 5 is refused.
        std::string value = Rest(l.text, 4);
        if (type == "int") {
            long long v;
            // PlayerPrefs holds plain ints, so a number beyond 32 bits is refused here instead of
            // being cut down by the cast.
            if (!ParseInt(value, v) || v < INT32_MIN || v > INT32_MAX)
                return CommandError(cmd, "not an int: '" + value + "'");
            rs::PlayerPrefs::SetInt(key, static_cast<int>(v));
        } else if (type == "float") {
            double v;
            if (!ParseDouble(value, v)) return CommandError(cmd, "not a float: '" + value + "'");
            rs::PlayerPrefs::SetFloat(key, static_cast<float>(v));
        } else if (type == "string") {
            rs::PlayerPrefs::SetString(key, value);
        } else {
            return CommandError(cmd, "type must be int, float or string");
        }
        // The answer waits for the disk: ok means the value survives a kill from here on.
        std::string why;
        if (!rs::PlayerPrefs::Flush(&why))
            return CommandError(cmd, "the value is kept for this session but not saved: " + why);
        return PrefJson(key);
    }
    return CommandError(cmd, "usage: store get KEY | store set KEY int|float|string VALUE");
}

std::string Stats(const CommandLine& l) {
    const std::string& cmd = l.words[0];
    if (!rs::RenderSystem::ready()) return CommandError(cmd, "nothing is drawn in this run (add --offscreen)");
    // No frame runs here, so the figures describe frames already drawn. After a change, run at
    // least one frame before asking.
    const rs::FrameStats& st = rs::RenderSystem::stats();
    return CommandOk(cmd)
        .Int("drawCalls", st.drawCalls)
        .Int("shadowDrawCalls", st.shadowDrawCalls)
        .Int("uiDrawCalls", st.uiDrawCalls)
        .Int("triangles", st.triangles)
        .Int("renderers", st.renderers)
        .Int("visibleRenderers", st.visibleRenderers)
        .Num("cpuMs", st.cpuMs)
        .Num("gameCpuMs", st.gameCpuMs)
        .Num("frameMs", st.frameMs)
        .Int("width", st.width)
        .Int("height", st.height)
        .Int("quality", st.quality)
        .str();
}

// The states the renderer has drawn with (platform/render/draw_state.h), those of them the list
// drawn ahead at start lacks, and how far that drawing ahead is.
std::string DrawStates(const CommandLine& l) {
    const std::string& cmd = l.words[0];
    if (!rs::RenderSystem::ready()) return CommandError(cmd, "nothing is drawn in this run (add --offscreen)");
    auto list = [](const std::vector<rs::DrawState>& states) {
        std::string out = "[";
        // The text starts out as "[", so a length above 1 means an entry is already there and a
        // comma is due.
        for (const rs::DrawState& s : states) out += (out.size() > 1 ? "," : "") + rs::JsonString(rs::FormatDrawState(s));
        return out + "]";
    };
    return CommandOk(cmd)
        .Raw("drawn", list(rs::RenderSystem::renderer()->drawStates()))
        .Raw("unlisted", list(rs::RenderSystem::unlistedDrawStates()))
        .Int("warmed", rs::RenderSystem::warmedDrawStates())
        .Bool("warmingFinished", rs::RenderSystem::warmingFinished())
        .str();
}

}  // namespace

// dt is the length of one frame in seconds. FramesFor divides by it, so it must be positive, and a
// frame hook has to advance the game by the same step or `seconds` and `hold` run for the wrong
// time. Each hook may be left empty.
Automation::Automation(float dt, Hooks hooks) : dt_(dt), hooks_(std::move(hooks)) { AddGenericCommands(); }

// Latches the answer: once the stop hook has said yes it is not asked again, so a request that
// shows only briefly is kept. Run reads stopped_ after a command to learn whether its frames were
// cut short. Without a hook this stays false.
bool Automation::Stopping() {
    if (!stopped_ && hooks_.stop && hooks_.stop()) stopped_ = true;
    return stopped_;
}

void Automation::Frames(long long n) {
    for (long long i = 0; i < n; ++i) {
        // Asked before each frame, so even a very long run ends promptly. The caller is not told;
        // Run finds out from stopped_ and replaces the answer.
        if (Stopping()) return;
        // Before the frame, so that the frame sees the pads' newest state.
        Gamepads::Get().Pump();
        if (hooks_.frame)
            hooks_.frame();
        else
            GameFrame(dt_);
    }
}

// Rounds up, so a part of a frame counts as a whole one: 0.05 s at a step of 0.02 is 3 frames. The
// small subtraction absorbs float error: 0.5 s at a float step of 0.02 divides to about
// 25.0000006, which would otherwise become 26. Zero seconds gives no frames.
long long Automation::FramesFor(double seconds) const {
    return static_cast<long long>(std::ceil(seconds / dt_ - 1e-6));
}

// Many handlers capture `this`, so the object must stay at its address once it is built.
void Automation::AddGenericCommands() {
    AddCommand("quit", [this](const CommandLine& l) {
        // Only a flag: Run tests it before it reads the next line, so the answer to `quit` is
        // still written.
        quit_ = true;
        return CommandOk(l.words[0]).str();
    });
    // Shared by `frames` and `seconds`, which differ only in how n is found. The answer gives the
    // frame count for both, and the game time after those frames.
    auto frames = [this](const CommandLine& l) {
        const auto& w = l.words;
        const std::string& cmd = w[0];
        if (w.size() != 2) return CommandError(cmd, cmd + " wants one number");
        long long n = 0;
        if (cmd == "frames") {
            if (!ParseInt(w[1], n) || n < 0 || n > 100000000) return CommandError(cmd, "bad frame count '" + w[1] + "'");
        } else {
            double s;
            if (!ParseDouble(w[1], s) || s < 0 || s > 1e7) return CommandError(cmd, "bad seconds '" + w[1] + "'");
            n = FramesFor(s);
        }
        Frames(n);
        return CommandOk(cmd).Int("frames", n).Num("time", rs::Time::timeExact).str();
    };
    AddCommand("frames", frames);
    AddCommand("seconds", frames);
    AddCommand("load", [this](const CommandLine& l) {
        const auto& w = l.words;
        long long index;
        if (w.size() != 2 || !ParseInt(w[1], index) || !rs::SceneManager::IsRegistered(static_cast<int>(index)))
            return CommandError(w[0], "usage: load SCENE_INDEX (a registered scene)");
        rs::SceneManager::LoadScene(static_cast<int>(index));
        // One frame runs before the active scene is read, so the answer shows the scene the game
        // is in afterwards, not just the one asked for.
        Frames(1);
        return CommandOk(w[0]).Int("scene", rs::SceneManager::GetActiveSceneIndex()).str();
    });
    AddCommand("key", Key);
    AddCommand("wheel", Wheel);
    AddCommand("pad", [](const CommandLine& l) { return Gamepads::Get().PadCommand(l); });
    AddCommand("window", [this](const CommandLine& l) {
        const auto& w = l.words;
        double width = 0, height = 0;
        // Parsed as doubles and then checked for whole values, so "800.0" passes and "800.5" does
        // not.
        if (w.size() != 3 || !ParseDouble(w[1], width) || !ParseDouble(w[2], height) || width < 64 || height < 64 ||
            width > 8192 || height > 8192 || width != std::floor(width) || height != std::floor(height))
            return CommandError(w[0], "usage: window WIDTH HEIGHT (whole pixels from 64 to 8192)");
        int iw = static_cast<int>(width), ih = static_cast<int>(height);
        std::string why;
        // Without a resize hook the size is written straight to ScreenSize. The answer reads
        // ScreenSize in both cases, so a hook has to update it for the new size to be reported.
        if (hooks_.resize) {
            if (!hooks_.resize(iw, ih, why)) return CommandError(w[0], why);
        } else {
            rs::ScreenSize::width = iw;
            rs::ScreenSize::height = ih;
        }
        return CommandOk(w[0]).Int("width", rs::ScreenSize::width).Int("height", rs::ScreenSize::height).str();
    });
    AddCommand("press", PressOrRelease);
    AddCommand("release", PressOrRelease);
    auto clickOrHold = [this](const CommandLine& l) {
        const auto& w = l.words;
        const std::string& cmd = w[0];
        if ((cmd == "click" && w.size() < 2) || (cmd == "hold" && w.size() < 3))
            return CommandError(cmd, cmd == "click" ? "usage: click NAME" : "usage: hold NAME SECONDS");
        // For `hold` the last word is the duration and is left out of the name; for `click` all
        // words belong to it.
        const std::string ref = Reference(l, 1, cmd == "hold" ? 1 : 0);
        std::string why;
        rs::GameObject* g = rs::FindByReference(ref, why);
        if (!g) return CommandError(cmd, why);
        if (cmd == "click") {
            if (!rs::Ui::Click(g, &why)) return CommandError(cmd, why);
            return CommandOk(cmd).Str("name", ref).str();
        }
        double s;
        if (!ParseDouble(w.back(), s) || s < 0 || s > 1e6) return CommandError(cmd, "bad seconds '" + w.back() + "'");
        if (!rs::Ui::Press(g, &why)) return CommandError(cmd, why);
        // The game runs on while the control is pressed. With 0 seconds no frame runs, so press
        // and release fall between the same two frames.
        Frames(FramesFor(s));
        rs::Ui::Release(g);
        return CommandOk(cmd).Str("name", ref).Num("seconds", s).str();
    };
    AddCommand("click", clickOrHold);
    AddCommand("hold", clickOrHold);
    AddCommand("choose", Choose);
    AddCommand("type", Type);
    AddCommand("aim", AimOrTeleport);
    AddCommand("teleport", AimOrTeleport);
    AddCommand("drag", [this](const CommandLine& l) { return Drag(l); });
    AddCommand("pointer", [this](const CommandLine& l) { return Pointer(l); });
    AddCommand("objects", Objects);
    AddCommand("store", Store);
    AddCommand("stats", Stats);
    AddCommand("drawstates", DrawStates);
    // These go into the same table, so they are called like the commands added here.
    AddInspectionCommands(commands_);
    AddCommand("screenshot", [this](const CommandLine& l) {
        const auto& w = l.words;
        if (w.size() != 2) return CommandError(w[0], "usage: screenshot FILE");
        if (!hooks_.screenshot) return CommandError(w[0], "nothing is drawn in this run (add --offscreen)");
        std::string why;
        if (!hooks_.screenshot(w[1], why)) return CommandError(w[0], why);
        return CommandOk(w[0]).Str("file", w[1]).str();
    });
}

// Presses pointer 0 on the object's middle, moves it by (dx, dy) pixels over SECONDS and lets go
// (or, with "hold", keeps it pressed there), as a finger or the mouse would.
std::string Automation::Drag(const CommandLine& l) {
    const auto& w = l.words;
    const std::string& cmd = w[0];
    double dx, dy, s;
    // The numbers (and "hold") are the last words, so the name may be a path with spaces.
    const bool hold = w.size() >= 6 && w.back() == "hold";
    // n counts the words without "hold", so the numbers are at n - 3 to n - 1 either way. In "drag
    // Big Box 100 0 0.5 hold" n is 6, the numbers are words 3 to 5, and dropping four trailing
    // words leaves "Big Box".
    const size_t n = w.size() - (hold ? 1 : 0);
    if (n < 5 || !ParseDouble(w[n - 3], dx) || !ParseDouble(w[n - 2], dy) || !ParseDouble(w[n - 1], s) || s < 0 ||
        s > 1e5)
        return CommandError(cmd, "usage: drag NAME DX DY SECONDS [hold]");
    if (std::fabs(dx) > kScreenReach || std::fabs(dy) > kScreenReach)
        return CommandError(cmd, "a drag must move the pointer by less than 100000 pixels each way");
    const std::string ref = Reference(l, 1, hold ? 4 : 3);
    std::string why;
    rs::GameObject* target = rs::FindByReference(ref, why);
    if (!target) return CommandError(cmd, why);
    rs::Camera* cam = rs::Camera::main();
    if (!cam) return CommandError(cmd, "there is no camera in this scene");
    rs::Vec3 at = cam->WorldToScreenPoint(CentreOf(target));
    // A point behind the camera still projects to an x and y, but mirrored, so the pointer would
    // go down in the wrong place. A point in front but outside the picture is not refused.
    if (at.z <= 0) return CommandError(cmd, "'" + ref + "' is behind the camera");
    rs::Vec2 from{at.x, at.y};
    // The press gets a frame of its own at the start point, so the game sees the pointer go down
    // on the object before it moves.
    rs::Input::FeedPointer(from.x, from.y, true);
    Frames(1);
    // At least one step, so a drag of 0 seconds still moves the pointer, in a single jump.
    long long steps = std::max(1LL, FramesFor(s));
    for (long long i = 1; i <= steps; ++i) {
        // Each position is worked out from the start and not added to the last, so no error builds
        // up and the final step, with u at 1, reaches the end. A dx of 100 over 4 steps gives 25,
        // 50, 75 and 100.
        float u = static_cast<float>(i) / static_cast<float>(steps);
        rs::Input::FeedPointer(from.x + static_cast<float>(dx) * u, from.y + static_cast<float>(dy) * u, true);
        Frames(1);
    }
    rs::Vec2 to{from.x + static_cast<float>(dx), from.y + static_cast<float>(dy)};
    // Kept so that a later "pointer up" without a point lifts the pointer where the drag left it,
    // which is how a drag with "hold" is ended.
    pointerAt_ = to;
    if (!hold) {
        rs::Input::FeedPointer(to.x, to.y, false);
        Frames(1);
    }
    // The count includes the press frame and, unless held, the release frame: 0.5 s at a step of
    // 0.02 is 25 steps and 27 frames.
    return CommandOk(cmd)
        .Str("name", ref)
        .Raw("from", "[" + rs::JsonNumber(from.x) + "," + rs::JsonNumber(from.y) + "]")
        .Raw("to", "[" + rs::JsonNumber(to.x) + "," + rs::JsonNumber(to.y) + "]")
        .Int("frames", steps + (hold ? 1 : 2))
        .str();
}

// Pointer 0 by hand: pressed, moved or lifted at a screen point (pixels, bottom-left origin);
// "up" without a point lifts it where it is. Takes effect in the next frame.
std::string Automation::Pointer(const CommandLine& l) {
    const auto& w = l.words;
    // Starts from the last point used here or by Drag, which is what a bare "up" then reports and
    // feeds.
    double x = pointerAt_.x, y = pointerAt_.y;
    bool point = w.size() == 4 && ParseDouble(w[2], x) && ParseDouble(w[3], y);
    // The point may be missing only for "up" on its own; "pointer up 5" is refused, as half a
    // point means nothing.
    if (w.size() < 2 || (w[1] != "down" && w[1] != "move" && w[1] != "up") ||
        (!point && !(w[1] == "up" && w.size() == 2)))
        return CommandError(w[0], "usage: pointer down|move X Y | pointer up [X Y]");
    if (point && (std::fabs(x) > kScreenReach || std::fabs(y) > kScreenReach))
        return CommandError(w[0], "the pointer's point must lie within 100000 pixels of the screen's corner");
    pointerAt_ = {static_cast<float>(x), static_cast<float>(y)};
    // "down" and "move" both feed a pressed pointer, so a "move" while nothing is pressed acts as
    // a press.
    rs::Input::FeedPointer(pointerAt_.x, pointerAt_.y, w[1] != "up");
    return CommandOk(w[0]).Str("state", w[1]).Raw("at", "[" + rs::JsonNumber(x) + "," + rs::JsonNumber(y) + "]").str();
}

// Kept apart from the constructor: without this call only the generic commands exist. The content
// receives HoldWhileSweeping as a callback, so its probes can hold a control over many frames
// without running frames themselves.
void Automation::AddSceneProbes() {
    content::RegisterProbes(
        commands_, [this](const CommandLine& l, const HeldControl& control) { return HoldWhileSweeping(l, control); });
}

// Presses the control that `control` returns and, frame by frame, steers the player's view over
// the named part before letting go. `control` gives null and a reason when there is nothing to
// press. The sweep ends after SECONDS, on a stop request, or when the part is gone or inactive.
std::string Automation::HoldWhileSweeping(const CommandLine& l, const HeldControl& control) {
    const auto& w = l.words;
    const std::string& cmd = w[0];
    double s;
    if (w.size() < 3 || !ParseDouble(w.back(), s) || s < 0 || s > 1e4)
        return CommandError(cmd, "usage: " + cmd + " PART SECONDS");
    const std::string ref = Reference(l, 1, 1);
    std::string found;
    rs::GameObject* target = rs::FindByReference(ref, found);
    if (!target) return CommandError(cmd, found);
    std::string none;
    rs::GameObject* fire = control(none);
    if (!fire) return CommandError(cmd, none);
    rs::GameObject* player = rs::FindWithTag("Player");
    auto* walker = player ? player->GetComponent<rs::FirstPersonController>() : nullptr;
    if (!walker) return CommandError(cmd, "there is no walking player in this scene");
    std::string why;
    // The last step that can fail: everything else is checked first, so no error return leaves the
    // control pressed.
    if (!rs::Ui::Press(fire, &why)) return CommandError(cmd, why);
    // Held by handle, because the frames below may destroy the part; the loop tests it before each
    // use.
    rs::Ref<rs::GameObject> part(target);
    long long frames = FramesFor(s);
    for (long long i = 0; i < frames && !Stopping(); ++i) {
        if (!part || !part->activeInHierarchy()) break;
        // Box, eye and directions are read anew each frame, so the sweep follows a part or player
        // that moves. Without a collider of its own the part has zero extents and the aim rests on
        // its centre.
        auto* c = part->GetComponent<rs::Collider>();
        rs::Vec3 centre = CentreOf(part.get());
        rs::Vec3 e = c ? c->bounds().extents() : rs::Vec3{};
        // Side to side across the part as the player sees it, a row further each pass and back
        // again at the end: up the side of its box that faces the player, then over its top to
        // the far edge, in rows closer than a spray's reach. One sweep over all rows takes
        // SECONDS, unless the aim would move faster than 8 m/s.
        rs::Vec3 eye = walker->cameraTransform ? walker->cameraTransform->position() : player->transform()->position();
        rs::Vec3 look = centre - eye;
        // Both directions ignore height, so rows stay level however steeply the player looks.
        // Looking along +z gives right = (1, 0, 0) and toward = (0, 0, -1).
        rs::Vec3 right = rs::Vec3{look.z, 0, -look.x}.Normalized();
        rs::Vec3 toward = rs::Vec3{-look.x, 0, -look.z}.Normalized();
        // Half the size of the axis-aligned box as seen along `right`. With extents x 1 and z 0.5
        // and right (0.6, 0, 0.8) it is 0.6 + 0.4 = 1.
        float halfWidth = std::fabs(e.x * right.x) + std::fabs(e.z * right.z);
        float halfDepth = std::fabs(e.x * toward.x) + std::fabs(e.z * toward.z);
        float length = 2 * e.y + 2 * halfDepth;
        // At least two rows, so the divisions by rows - 1 below never divide by zero. A box 1 m
        // high with a half depth of 0.25 has length 1.5, which gives 6 rows 0.3 m apart.
        int rows = std::max(2, static_cast<int>(std::ceil(length / 0.35f)) + 1);
        // Seconds for one pass across.
        float pass = std::max({0.15f, halfWidth / 4.0f, static_cast<float>(s) / static_cast<float>(rows)});
        float t = static_cast<float>(i) * dt_;
        // k is the number of the current pass and f how far it has come, from 0 to 1. With passes
        // of 2 s, t = 5 gives k = 2 and f = 0.5.
        long long k = static_cast<long long>(t / pass);
        float f = t / pass - static_cast<float>(k);
        // Even passes run from -1 to 1 and odd ones back, so each starts on the side where the
        // last ended and the aim does not jump across.
        float u = k % 2 == 0 ? 2 * f - 1 : 1 - 2 * f;
        // The row climbs and then descends without repeating either end. With 6 rows the cycle is
        // 10: passes 0 to 5 take rows 0 to 5, passes 6 to 9 take rows 4 to 1, and pass 10 is at
        // row 0 again.
        long long cycle = 2LL * (rows - 1), r = k % cycle;
        float along = length * static_cast<float>(r < rows ? r : cycle - r) / static_cast<float>(rows - 1);
        // In the box above, along = 0.9 is still on the side facing the player, 0.4 above the
        // centre. At 1.2 it is 0.2 past the near top edge, so 0.05 from the centre towards the
        // player, at a height just under the top.
        rs::Vec3 row = along <= 2 * e.y ? centre + toward * halfDepth + rs::Vec3{0, along - e.y, 0}
                                        : centre + toward * (halfDepth - (along - 2 * e.y)) + rs::Vec3{0, e.y * 0.96f, 0};
        walker->LookAt(row + right * (u * halfWidth));
        // The frame runs after the aim is set, so the held control acts along the new direction.
        Frames(1);
    }
    // Also reached when the loop ends early. The answer then still gives the seconds asked for,
    // not the time actually swept.
    rs::Ui::Release(fire);
    return CommandOk(cmd).Str("name", ref).Num("seconds", s).str();
}

void Automation::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // Both flags are tested before getline, so after `quit` or a stop no further line is read or
    // waited for.
    while (!quit_ && !Stopping() && std::getline(in, line)) {
        std::string answer = Execute(line);
        // stopped_ was false when the command began, so the request came while it ran and its own
        // answer may claim frames that never happened. Only the command's name is taken from the
        // line again for the error.
        if (stopped_ && !answer.empty()) {  // its frames were cut short
            std::istringstream words(line);
            std::string name;
            words >> name;
            answer = CommandError(name, "the game was asked to end before this command finished");
        }
        // Flushed after each answer, so a program that waits for the reply before sending its next
        // command is not left hanging. An empty answer writes nothing.
        if (!answer.empty()) out << answer << '\n' << std::flush;
    }
}

}  // namespace app
