/*
 * Resolves a textual reference to a single active object, and produces the ids and paths that such
 * references use. FindByReference() turns the text into one or more readings, each a list of
 * names, and runs them through Matches() in order of preference until one finds something. A
 * reading with several matches ends the search with an error instead of falling through to the
 * next. Old names sit in one shared table, which SetFormerNames() replaces outright.
 */
#include "platform/object/object_refs.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/object/world.h"

namespace rs {
namespace {

std::map<std::string, std::string>& FormerNames() {
    static std::map<std::string, std::string> names;
    return names;
}

// `parts` with each former name read as its new one; empty when none is a former name.
std::vector<std::string> Renamed(const std::vector<std::string>& parts) {
    // With Pump renamed to Nozzle, {"Car", "Pump"} becomes {"Car", "Nozzle"}. The result is not
    // looked up again, so after two renames the oldest name must map straight to the newest.
    std::vector<std::string> now = parts;
    bool any = false;
    for (std::string& p : now)
        if (auto it = FormerNames().find(p); it != FormerNames().end()) p = it->second, any = true;
    return any ? now : std::vector<std::string>{};
}

// Destroy() leaves an object alive until the flush, so destroying() is tested as well as alive().
bool Usable(const GameObject* g) { return g && g->alive() && !g->destroying() && g->activeInHierarchy(); }

// Empty pieces are kept: "A//B" gives A, an empty name and B, and the empty one fits only an
// object whose name is empty.
std::vector<std::string> SplitPath(const std::string& ref) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= ref.size(); ++i)
        if (i == ref.size() || ref[i] == '/') {
            parts.push_back(ref.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// `object` is named by the last part and its parents, nearest first, by the ones before it.
bool Fits(const GameObject* object, const std::vector<std::string>& parts) {
    const Transform* t = object->transform();
    // For Car/Door the object is compared with Door, then its parent with Car. The walk stops
    // there, so a path need not begin at a root.
    for (size_t k = parts.size(); k-- > 0;) {
        if (!t || t->gameObject()->name != parts[k]) return false;
        t = t->parent();
    }
    return true;
}

// "#slot.generation" exactly; null when it names no usable object.
GameObject* ById(const std::string& id) {
    const char* s = id.c_str() + 1;
    char* end = nullptr;
    unsigned long slot = std::strtoul(s, &end, 10);
    // strtoul would skip blanks and accept a sign, so the first character must be a digit.
    if (end == s || *end != '.' || !std::isdigit(static_cast<unsigned char>(*s))) return nullptr;
    const char* g = end + 1;
    char* end2 = nullptr;
    unsigned long generation = std::strtoul(g, &end2, 10);
    if (end2 == g || *end2 != '\0' || !std::isdigit(static_cast<unsigned char>(*g))) return nullptr;
    // Where unsigned long has 64 bits, the casts below would cut 4294967297 down to slot 1.
    if (slot > 0xFFFFFFFFul || generation > 0xFFFFFFFFul) return nullptr;
    // Components share the slot table with game objects; the cast turns a component's id into
    // null.
    auto* object = dynamic_cast<GameObject*>(Object::Lookup(static_cast<uint32_t>(slot), static_cast<uint32_t>(generation)));
    return Usable(object) ? object : nullptr;
}

// The active objects under `anchor` (or anywhere, without one) that `parts` name.
std::vector<GameObject*> Matches(const std::vector<std::string>& parts, const GameObject* anchor) {
    std::vector<GameObject*> found;
    for (auto& o : AllObjects()) {
        if (!Usable(o.get()) || !Fits(o.get(), parts)) continue;
        if (anchor) {
            const Transform* above = o->transform();
            // Climbs one parent per name: for "#412.1/A/B", two steps up from B must land on the
            // anchor, so A has to be its direct child.
            for (size_t k = 0; k < parts.size() && above; ++k) above = above->parent();
            if (!above || above->gameObject() != anchor) continue;
        }
        found.push_back(o.get());
    }
    return found;
}

}  // namespace

void SetFormerNames(std::map<std::string, std::string> formerToNow) { FormerNames() = std::move(formerToNow); }

std::string InstanceId(const GameObject* object) {
    return "#" + std::to_string(object->slotIndex()) + "." + std::to_string(object->slotGeneration());
}

std::string ObjectPath(const GameObject* object) {
    std::string path;
    for (const Transform* t = object->transform(); t; t = t->parent())
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

GameObject* FindByReference(const std::string& ref, std::string& error) {
    if (ref.empty()) {
        error = "no object named";
        return nullptr;
    }
    std::vector<std::vector<std::string>> ways;
    const GameObject* anchor = nullptr;
    if (ref[0] == '#') {
        size_t slash = ref.find('/');
        const std::string id = ref.substr(0, slash);
        GameObject* g = ById(id);
        if (!g) {
            error = "no active object has the id '" + id + "'";
            return nullptr;
        }
        if (slash == std::string::npos) return g;
        anchor = g;
        ways.push_back(SplitPath(ref.substr(slash + 1)));
    } else {
        // The whole text as one name first: an object may be called "A/B" itself.
        ways.push_back({ref});
        if (ref.find('/') != std::string::npos) ways.push_back(SplitPath(ref));
    }
    // Last, the same with the names objects had before they were renamed.
    for (size_t i = 0, n = ways.size(); i < n; ++i)
        if (std::vector<std::string> renamed = Renamed(ways[i]); !renamed.empty()) ways.push_back(renamed);
    // "A/B" is tried as one name, then as B under A, then with old names replaced; a later reading
    // counts only when the earlier ones fit nothing.
    for (const std::vector<std::string>& parts : ways) {
        std::vector<GameObject*> found = Matches(parts, anchor);
        if (found.size() == 1) return found[0];
        if (found.size() > 1) {
            error = std::to_string(found.size()) + " active objects fit '" + ref + "'; name one by path or id:";
            for (size_t i = 0; i < found.size() && i < 12; ++i)
                error += (i ? ", " : " ") + ObjectPath(found[i]) + " (" + InstanceId(found[i]) + ")";
            if (found.size() > 12) error += ", ...";
            return nullptr;
        }
    }
    error = "no active object named '" + ref + "'";
    return nullptr;
}

}  // namespace rs
