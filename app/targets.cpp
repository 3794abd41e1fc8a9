/*
 * Finds the one active object a tester's text refers to, and writes the ids and paths that can be
 * used to refer to it. Text starting with '#' is looked up by slot and generation; other text is
 * compared with the names of the active objects, first as a whole name and then as a path. Several
 * matches are an error that lists candidates, so a command does not act on a guess.
 */
#include "app/targets.h"

#include <cstdlib>
#include <vector>

#include "platform/object/game_object.h"
#include "platform/object/world.h"

namespace app {
namespace {

// The loop runs one step past the end to store the last part, so there is at least one part. Empty
// parts are kept: "/A" gives "" and "A".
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
bool Fits(const rs::GameObject* object, const std::vector<std::string>& parts) {
    // Only the tail of the path has to match: "B/C" fits an object at A/B/C. Running out of
    // parents before parts is a mismatch.
    const rs::Transform* t = object->transform();
    for (size_t k = parts.size(); k-- > 0;) {
        if (!t || t->gameObject()->name != parts[k]) return false;
        t = t->parent();
    }
    return true;
}

// Reads "#12.3" as slot 12, generation 3. The caller has already checked the '#', which is skipped
// here.
rs::GameObject* ById(const std::string& ref) {
    char* end = nullptr;
    unsigned long slot = std::strtoul(ref.c_str() + 1, &end, 10);
    if (end == ref.c_str() + 1 || *end != '.') return nullptr;
    char* end2 = nullptr;
    unsigned long generation = std::strtoul(end + 1, &end2, 10);
    // The limits are tested before the casts below, which would otherwise wrap 4294967296 to slot
    // 0.
    if (end2 == end + 1 || *end2 != '\0' || slot > 0xFFFFFFFFul || generation > 0xFFFFFFFFul) return nullptr;
    rs::Object* o = rs::Object::Lookup(static_cast<uint32_t>(slot), static_cast<uint32_t>(generation));
    auto* g = dynamic_cast<rs::GameObject*>(o);
    return g && !g->destroying() && g->activeInHierarchy() ? g : nullptr;
}

}  // namespace

// Must stay in the form that ById reads.
std::string InstanceId(const rs::GameObject* object) {
    return "#" + std::to_string(object->slotIndex()) + "." + std::to_string(object->slotGeneration());
}

std::string ObjectPath(const rs::GameObject* object) {
    std::string path;
    for (const rs::Transform* t = object->transform(); t; t = t->parent())
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return path;
}

rs::GameObject* FindTarget(const std::string& ref, std::string& error) {
    if (ref.empty()) {
        error = "no object named";
        return nullptr;
    }
    if (ref[0] == '#') {
        if (rs::GameObject* g = ById(ref)) return g;
        error = "no active object has the id '" + ref + "'";
        return nullptr;
    }
    // Whole names first: an object may be called "A/B" itself.
    std::vector<std::string> parts = SplitPath(ref);
    // Two matches for the whole name end the search with an error; the path reading is tried only
    // when there are none.
    for (const std::vector<std::string>& way : {std::vector<std::string>{ref}, parts}) {
        std::vector<rs::GameObject*> found;
        for (auto& o : rs::AllObjects())
            if (o->alive() && !o->destroying() && o->activeInHierarchy() && Fits(o.get(), way))
                found.push_back(o.get());
        if (found.size() == 1) return found[0];
        if (found.size() > 1) {
            error = std::to_string(found.size()) + " active objects fit '" + ref + "'; name one by path or id:";
            for (size_t i = 0; i < found.size() && i < 12; ++i)
                error += (i ? ", " : " ") + ObjectPath(found[i]) + " (" + InstanceId(found[i]) + ")";
            if (found.size() > 12) error += ", ...";
            return nullptr;
        }
        // Without a slash both readings are the same, so a second search would find nothing new.
        if (parts.size() == 1) break;
    }
    error = "no active object named '" + ref + "'";
    return nullptr;
}

}  // namespace app
