#include "demo/scene_view.h"

#include <cctype>
#include <cstdlib>
#include <unordered_map>

#include "platform/object/ref.h"
#include "platform/object/world.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace demo {

namespace {

// What the demo knows of one name: the object found for it and that object's label.
struct Sighting {
    rs::Ref<rs::GameObject> object;
    rs::Ref<rs::Text> label;  // of `object`, once asked for
};

// By the literal's address: the same name written twice gets two entries, which find the same
// object (the first live one of that name, in creation order).
Sighting& Sight(const char* name) {
    static std::unordered_map<const char*, Sighting> known;
    Sighting& s = known[name];
    if (!s.object) {
        s.label.reset();
        for (auto& o : rs::AllObjects())
            if (o->alive() && !o->destroying() && o->name == name) {
                s.object = o.get();
                break;
            }
    }
    return s;
}

}  // namespace

rs::GameObject* Named(const char* name) {
    return Sight(name).object.get();
}

bool Shown(const char* name) {
    rs::GameObject* g = Named(name);
    return g && g->activeInHierarchy();
}

bool Press(const char* name) {
    rs::GameObject* g = Named(name);
    return g && g->activeInHierarchy() && rs::Ui::Click(g);
}

int LabelNumber(const char* name, int fallback, const std::string& after) {
    Sighting& s = Sight(name);
    rs::GameObject* g = s.object.get();
    // The object's first label; looked for again whenever the one found is gone, so that one
    // added later still counts.
    rs::Text* label = s.label.get();
    if (!label && g) {
        label = g->GetComponent<rs::Text>();
        s.label = label;
    }
    if (!label) return fallback;
    const std::string& t = label->text();
    size_t from = 0;
    if (!after.empty()) {
        from = t.find(after);
        if (from == std::string::npos) return fallback;
        from += after.size();
    }
    while (from < t.size() && !std::isdigit(static_cast<unsigned char>(t[from])) && t[from] != '-') ++from;
    if (from >= t.size()) return fallback;
    return std::atoi(t.c_str() + from);
}

}  // namespace demo
