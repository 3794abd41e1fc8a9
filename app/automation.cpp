#include "app/automation.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/json.h"
#include "app/shop_probes.h"
#include "content/carwash/probes.h"
#include "content/start/probes.h"
#include "core/game_controller.h"
#include "fuel/car_ai.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input.h"
#include "platform/loop/loop.h"
#include "platform/loop/scene.h"
#include "platform/loop/time.h"
#include "platform/object/camera.h"
#include "platform/object/world.h"
#include "platform/physics/collider.h"
#include "platform/render/render_system.h"
#include "platform/store/player_prefs.h"
#include "platform/store/pref_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "station/item.h"
#include "station_ui/ui_manager_gas.h"

namespace app {
namespace {

std::vector<std::string> Split(const std::string& line) {
    std::istringstream s(line);
    std::vector<std::string> out;
    std::string w;
    while (s >> w) out.push_back(w);
    return out;
}

std::string Error(const std::string& command, const std::string& message) {
    return JsonObject().Bool("ok", false).Str("command", command).Str("error", message).str();
}

std::string Vec(rs::Vec3 v) {
    return "[" + JsonNumber(v.x) + "," + JsonNumber(v.y) + "," + JsonNumber(v.z) + "]";
}

bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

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
    size_t i = 0;
    for (int w = 0; w < words; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    if (i < line.size()) ++i;  // the one separating space
    return line.substr(std::min(i, line.size()));
}

// Key names: a letter or digit, "space", "escape", or a key code number.
int KeyCodeOf(const std::string& name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return std::tolower(static_cast<unsigned char>(name[0]));
    if (name == "space") return ' ';
    if (name == "escape") return 27;
    long long code;
    if (ParseInt(name, code) && code >= 0 && code < rs::kKeyCodeCount) return static_cast<int>(code);
    return -1;
}

rs::GameObject* Player() {
    if (GameController* gc = GameController::instace; gc && gc->_player) return gc->_player.get();
    return rs::FindWithTag("Player");
}

// The middle of what can be seen or hit of an object: its collider's bounds, else its position.
rs::Vec3 CentreOf(rs::GameObject* g) {
    if (auto* c = g->GetComponent<rs::Collider>()) return c->bounds().center();
    if (auto* c = g->GetComponentInChildren<rs::Collider>()) return c->bounds().center();
    return g->transform()->position();
}

std::string PrefJson(const std::string& key) {
    JsonObject o;
    o.Bool("ok", true).Str("key", key);
    const rs::PrefValue* v = rs::PlayerPrefs::Current().Find(key);
    if (!v) return o.Bool("exists", false).Null("value").str();
    o.Bool("exists", true);
    if (auto* i = std::get_if<int>(v)) return o.Str("type", "int").Int("value", *i).str();
    if (auto* f = std::get_if<float>(v)) return o.Str("type", "float").Num("value", *f).str();
    return o.Str("type", "string").Str("value", std::get<std::string>(*v)).str();
}

bool NameIsPanel(const std::string& name) {
    auto ends = [&](const char* suffix) {
        std::string s = suffix;
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    return ends("Panel") || ends("Canvas");
}

}  // namespace

Automation::Automation(float dt, Hooks hooks) : dt_(dt), hooks_(std::move(hooks)) {}

bool Automation::Stopping() {
    if (!stopped_ && hooks_.stop && hooks_.stop()) stopped_ = true;
    return stopped_;
}

void Automation::Frames(long long n) {
    for (long long i = 0; i < n; ++i) {
        if (Stopping()) return;
        if (hooks_.frame)
            hooks_.frame();
        else
            rs::Loop::Frame(dt_);
    }
}

std::string Automation::Execute(const std::string& line) {
    std::vector<std::string> w = Split(line);
    if (w.empty() || w[0][0] == '#') return {};
    const std::string& cmd = w[0];
    auto ok = [&] { return JsonObject().Bool("ok", true).Str("command", cmd); };

    if (cmd == "quit") {
        quit_ = true;
        return ok().str();
    }
    if (cmd == "frames" || cmd == "seconds") {
        if (w.size() != 2) return Error(cmd, cmd + " wants one number");
        long long frames = 0;
        if (cmd == "frames") {
            if (!ParseInt(w[1], frames) || frames < 0 || frames > 100000000)
                return Error(cmd, "bad frame count '" + w[1] + "'");
        } else {
            double s;
            if (!ParseDouble(w[1], s) || s < 0 || s > 1e7) return Error(cmd, "bad seconds '" + w[1] + "'");
            frames = static_cast<long long>(std::ceil(s / dt_ - 1e-6));
        }
        Frames(frames);
        return ok().Int("frames", frames).Num("time", rs::Time::timeExact).str();
    }
    if (cmd == "load") {
        long long index;
        if (w.size() != 2 || !ParseInt(w[1], index) || !rs::SceneManager::IsRegistered(static_cast<int>(index)))
            return Error(cmd, "usage: load SCENE_INDEX (a registered scene)");
        rs::SceneManager::LoadScene(static_cast<int>(index));
        Frames(1);
        return ok().Int("scene", rs::SceneManager::GetActiveSceneIndex()).str();
    }
    if (cmd == "key") {
        if (w.size() != 3 || (w[2] != "down" && w[2] != "up")) return Error(cmd, "usage: key NAME down|up");
        int code = KeyCodeOf(w[1]);
        if (code < 0) return Error(cmd, "unknown key '" + w[1] + "'");
        rs::Input::FeedKey(code, w[2] == "down", rs::KeySource::Script);
        return ok().Int("code", code).Str("state", w[2]).str();
    }
    if (cmd == "press" || cmd == "release") {
        if (w.size() != 2) return Error(cmd, "usage: " + cmd + " NAME");
        rs::GameObject* g = rs::FindByName(w[1]);
        if (!g) return Error(cmd, "no active object named '" + w[1] + "'");
        std::string why;
        bool done = cmd == "press" ? rs::Ui::Press(g, &why) : rs::Ui::Release(g, &why);
        if (!done) return Error(cmd, why);
        return ok().Str("name", w[1]).str();
    }
    if (cmd == "click" || cmd == "hold") {
        if ((cmd == "click" && w.size() != 2) || (cmd == "hold" && w.size() != 3))
            return Error(cmd, cmd == "click" ? "usage: click NAME" : "usage: hold NAME SECONDS");
        rs::GameObject* g = rs::FindByName(w[1]);
        if (!g) return Error(cmd, "no active object named '" + w[1] + "'");
        if (cmd == "click") {
            std::string why;
            if (!rs::Ui::Click(g, &why)) return Error(cmd, why);
            return ok().Str("name", w[1]).str();
        }
        double s;
        if (!ParseDouble(w[2], s) || s < 0 || s > 1e6) return Error(cmd, "bad seconds '" + w[2] + "'");
        std::string why;
        if (!rs::Ui::Press(g, &why)) return Error(cmd, why);
        Frames(static_cast<long long>(std::ceil(s / dt_ - 1e-6)));
        rs::Ui::Release(g);
        return ok().Str("name", w[1]).Num("seconds", s).str();
    }
    if (cmd == "choose") {
        long long index;
        if (w.size() != 3 || !ParseInt(w[2], index) || index < 0 || index > 100000)
            return Error(cmd, "usage: choose NAME INDEX");
        rs::GameObject* g = rs::FindByName(w[1]);
        if (!g) return Error(cmd, "no active object named '" + w[1] + "'");
        std::string why;
        if (!rs::Ui::Choose(g, static_cast<int>(index), &why)) return Error(cmd, why);
        return ok().Str("name", w[1]).Int("index", index).str();
    }
    if (cmd == "ads" || cmd == "loading") {
        JsonObject o = ok();
        for (auto& [key, value] : cmd == "ads" ? content::AdsProbe() : content::LoadingProbe()) o.Raw(key, value);
        return o.str();
    }
    if (cmd == "carwash") {
        JsonObject o = ok();
        for (auto& [key, value] : content::CarWashProbe()) o.Raw(key, value);
        return o.str();
    }
    if (cmd == "spray") {
        // Sprays like a player: holds the fire button while sweeping the aim over the part.
        double s;
        if (w.size() != 3 || !ParseDouble(w[2], s) || s < 0 || s > 1e4) return Error(cmd, "usage: spray PART SECONDS");
        rs::GameObject* target = rs::FindByName(w[1]);
        if (!target) return Error(cmd, "no active object named '" + w[1] + "'");
        rs::GameObject* fire = rs::FindByName("FireButton");
        if (!fire) return Error(cmd, "the fire button is not shown (take a tool first)");
        rs::GameObject* player = Player();
        auto* walker = player ? player->GetComponent<rs::FirstPersonController>() : nullptr;
        if (!walker) return Error(cmd, "there is no walking player in this scene");
        std::string why;
        if (!rs::Ui::Press(fire, &why)) return Error(cmd, why);
        rs::Ref<rs::GameObject> part(target);
        long long frames = static_cast<long long>(std::ceil(s / dt_ - 1e-6));
        for (long long i = 0; i < frames && !Stopping(); ++i) {
            if (!part || !part->activeInHierarchy()) break;
            auto* c = part->GetComponent<rs::Collider>();
            rs::Vec3 centre = CentreOf(part.get());
            rs::Vec3 e = c ? c->bounds().extents() : rs::Vec3{};
            float t = static_cast<float>(i) * dt_;
            rs::Vec3 sweep{e.x * std::sin(t * 4.1f), e.y * std::sin(t * 5.3f + 1.0f),
                           e.z * std::sin(t * 3.7f + 2.0f)};
            walker->LookAt(centre + sweep);
            Frames(1);
        }
        rs::Ui::Release(fire);
        return ok().Str("name", w[1]).Num("seconds", s).str();
    }
    if (cmd == "aim" || cmd == "teleport") {
        if (w.size() != 2) return Error(cmd, "usage: " + cmd + " NAME");
        rs::GameObject* target = rs::FindByName(w[1]);
        if (!target) return Error(cmd, "no active object named '" + w[1] + "'");
        rs::GameObject* player = Player();
        if (!player) return Error(cmd, "there is no player in this scene");
        auto* walker = player->GetComponent<rs::FirstPersonController>();
        if (cmd == "aim") {
            rs::Vec3 c = CentreOf(target);
            if (walker)
                walker->LookAt(c);
            else
                player->transform()->LookAt(c);
            return ok().Str("name", w[1]).Raw("point", Vec(c)).str();
        }
        rs::Vec3 p = target->transform()->position();
        if (walker)
            walker->Teleport(p);
        else
            player->transform()->SetPosition(p);
        return ok().Str("name", w[1]).Raw("position", Vec(p)).str();
    }
    if (cmd == "items") {
        std::string list;
        for (auto& o : rs::AllObjects()) {
            if (!o->alive() || o->destroying() || !o->activeInHierarchy()) continue;
            Item* item = o->GetComponent<Item>();
            if (!item) continue;
            list += (list.empty() ? "" : ",") + JsonObject()
                                                    .Str("name", o->name)
                                                    .Str("kind", ItemTypeName(item->itemType))
                                                    .Raw("position", Vec(o->transform()->position()))
                                                    .str();
        }
        return ok().Raw("items", "[" + list + "]").str();
    }
    if (cmd == "objects") {
        if (w.size() != 2) return Error(cmd, "usage: objects TAG");
        std::string list;
        for (rs::GameObject* o : rs::FindGameObjectsWithTag(w[1]))
            list += (list.empty() ? "" : ",") +
                    JsonObject().Str("name", o->name).Raw("position", Vec(o->transform()->position())).str();
        return ok().Str("tag", w[1]).Raw("objects", "[" + list + "]").str();
    }
    if (cmd == "store") {
        if (w.size() >= 3 && w[1] == "get" && w.size() == 3) return PrefJson(w[2]);
        if (w.size() >= 5 && w[1] == "set") {
            const std::string& key = w[2];
            const std::string& type = w[3];
            std::string value = Rest(line, 4);
            if (type == "int") {
                long long v;
                if (!ParseInt(value, v) || v < INT32_MIN || v > INT32_MAX)
                    return Error(cmd, "not an int: '" + value + "'");
                rs::PlayerPrefs::SetInt(key, static_cast<int>(v));
            } else if (type == "float") {
                double v;
                if (!ParseDouble(value, v)) return Error(cmd, "not a float: '" + value + "'");
                rs::PlayerPrefs::SetFloat(key, static_cast<float>(v));
            } else if (type == "string") {
                rs::PlayerPrefs::SetString(key, value);
            } else {
                return Error(cmd, "type must be int, float or string");
            }
            // The answer waits for the disk: ok means the value survives a kill from here on.
            std::string why;
            if (!rs::PlayerPrefs::Flush(&why))
                return Error(cmd, "the value is kept for this session but not saved: " + why);
            return PrefJson(key);
        }
        return Error(cmd, "usage: store get KEY | store set KEY int|float|string VALUE");
    }
    if (cmd == "state") {
        JsonObject o = ok();
        GameController* gc = GameController::instace;
        if (!gc) return o.Bool("station", false).str();
        o.Bool("station", true)
            .Int("money", gc->doller)
            .Int("rp", gc->rp)
            .Int("level", gc->level)
            .Int("rpThreshold", gc->expectedRp)
            .Int("reserve", gc->currentReservedGas)
            .Int("capacity", gc->gasTankerSize)
            .Int("cars", gc->_currentCarCount)
            .Int("washCars", gc->_currentCarWashCount)
            .Int("customers", gc->_currentCustomerCount);
        if (CarAI* car = gc->_currentCar.get())
            o.Raw("currentCar", JsonObject()
                                    .Str("name", car->gameObject()->name)
                                    .Int("order", car->gasAmount)
                                    .Num("waited", car->timer)
                                    .Bool("gasTaking", car->gasTaking)
                                    .str());
        else
            o.Null("currentCar");
        o.Int("gasRequired", gc->gasRequired).Num("gasGoing", gc->gasGoing);
        o.Bool("pumpInHand", gc->pumpInHand).Bool("pumpInCar", gc->pumpInCar);
        std::string instruction;
        UIManagerGas* ui = UIManagerGas::instance;
        bool instructionShown = false;
        if (ui && ui->instructionText) {
            instruction = ui->instructionText->text();
            instructionShown = ui->instructionText->gameObject()->activeInHierarchy();
        }
        o.Str("instruction", instruction).Bool("instructionShown", instructionShown);
        std::string panels;
        for (auto& g : rs::AllObjects())
            if (g->alive() && !g->destroying() && g->activeInHierarchy() && NameIsPanel(g->name))
                panels += (panels.empty() ? "" : ",") + JsonString(g->name);
        o.Raw("panels", "[" + panels + "]");
        o.Num("time", rs::Time::timeExact);
        return o.str();
    }
    if (cmd == "shop") return ShopCommand(w);
    if (cmd == "drag") {
        // Presses pointer 0 on the object's middle, moves it by (dx, dy) pixels over SECONDS and
        // lets go (or, with "hold", keeps it pressed there), as a finger or the mouse would.
        double dx, dy, s;
        bool hold = w.size() == 6 && w[5] == "hold";
        if ((w.size() != 5 && !hold) || !ParseDouble(w[2], dx) || !ParseDouble(w[3], dy) || !ParseDouble(w[4], s) ||
            s < 0 || s > 1e5)
            return Error(cmd, "usage: drag NAME DX DY SECONDS [hold]");
        rs::GameObject* target = rs::FindByName(w[1]);
        if (!target) return Error(cmd, "no active object named '" + w[1] + "'");
        rs::Camera* cam = rs::Camera::main();
        if (!cam) return Error(cmd, "there is no camera in this scene");
        rs::Vec3 at = cam->WorldToScreenPoint(CentreOf(target));
        if (at.z <= 0) return Error(cmd, "'" + w[1] + "' is behind the camera");
        rs::Vec2 from{at.x, at.y};
        rs::Input::FeedPointer(from.x, from.y, true);
        Frames(1);
        long long steps = std::max(1LL, static_cast<long long>(std::ceil(s / dt_ - 1e-6)));
        for (long long i = 1; i <= steps; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(steps);
            rs::Input::FeedPointer(from.x + static_cast<float>(dx) * u, from.y + static_cast<float>(dy) * u, true);
            Frames(1);
        }
        rs::Vec2 to{from.x + static_cast<float>(dx), from.y + static_cast<float>(dy)};
        pointerAt_ = to;
        if (!hold) {
            rs::Input::FeedPointer(to.x, to.y, false);
            Frames(1);
        }
        return ok()
            .Str("name", w[1])
            .Raw("from", "[" + JsonNumber(from.x) + "," + JsonNumber(from.y) + "]")
            .Raw("to", "[" + JsonNumber(to.x) + "," + JsonNumber(to.y) + "]")
            .Int("frames", steps + (hold ? 1 : 2))
            .str();
    }
    if (cmd == "pointer") {
        // Pointer 0 by hand: pressed, moved or lifted at a screen point (pixels, bottom-left
        // origin); "up" without a point lifts it where it is. Takes effect in the next frame.
        double x = pointerAt_.x, y = pointerAt_.y;
        bool point = w.size() == 4 && ParseDouble(w[2], x) && ParseDouble(w[3], y);
        if (w.size() < 2 || (w[1] != "down" && w[1] != "move" && w[1] != "up") ||
            (!point && !(w[1] == "up" && w.size() == 2)))
            return Error(cmd, "usage: pointer down|move X Y | pointer up [X Y]");
        pointerAt_ = {static_cast<float>(x), static_cast<float>(y)};
        rs::Input::FeedPointer(pointerAt_.x, pointerAt_.y, w[1] != "up");
        return ok().Str("state", w[1]).Raw("at", "[" + JsonNumber(x) + "," + JsonNumber(y) + "]").str();
    }
    if (cmd == "stats") {
        if (!rs::RenderSystem::ready()) return Error(cmd, "nothing is drawn in this run (add --offscreen)");
        const rs::FrameStats& st = rs::RenderSystem::stats();
        return ok()
            .Int("drawCalls", st.drawCalls)
            .Int("shadowDrawCalls", st.shadowDrawCalls)
            .Int("uiDrawCalls", st.uiDrawCalls)
            .Int("triangles", st.triangles)
            .Int("renderers", st.renderers)
            .Int("visibleRenderers", st.visibleRenderers)
            .Num("cpuMs", st.cpuMs)
            .Num("frameMs", st.frameMs)
            .Int("width", st.width)
            .Int("height", st.height)
            .Int("quality", st.quality)
            .str();
    }
    if (cmd == "screenshot") {
        if (w.size() != 2) return Error(cmd, "usage: screenshot FILE");
        if (!hooks_.screenshot) return Error(cmd, "nothing is drawn in this run (add --offscreen)");
        std::string why;
        if (!hooks_.screenshot(w[1], why)) return Error(cmd, why);
        return ok().Str("file", w[1]).str();
    }
    return Error(cmd, "unknown command '" + cmd + "'");
}

void Automation::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && !Stopping() && std::getline(in, line)) {
        std::string answer = Execute(line);
        if (stopped_ && !answer.empty()) {  // its frames were cut short
            const std::vector<std::string> w = Split(line);
            answer = Error(w[0], "the game was asked to end before this command finished");
        }
        if (!answer.empty()) out << answer << '\n' << std::flush;
    }
}

}  // namespace app
