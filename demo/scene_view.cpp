#include "demo/scene_view.h"

#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/object/ref.h"
#include "platform/object/world.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace demo {

rs::GameObject* Named(const std::string& name) {
    static std::map<std::string, rs::Ref<rs::GameObject>> known;
    rs::Ref<rs::GameObject>& r = known[name];
    if (!r)
        for (auto& o : rs::AllObjects())
            if (o->alive() && !o->destroying() && o->name == name) {
                r = o.get();
                break;
            }
    return r.get();
}

bool Shown(const std::string& name) {
    rs::GameObject* g = Named(name);
    return g && g->activeInHierarchy();
}

bool Press(const std::string& name) {
    rs::GameObject* g = Named(name);
    return g && g->activeInHierarchy() && rs::Ui::Click(g);
}

int LabelNumber(const std::string& name, int fallback, const std::string& after) {
    rs::GameObject* g = Named(name);
    auto* label = g ? g->GetComponent<rs::Text>() : nullptr;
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
