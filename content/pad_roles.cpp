#include "content/pad_roles.h"

#include <string_view>

#include "platform/object/game_object.h"
#include "platform/ui/pad_focus.h"

namespace content {
namespace {

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// By the names the scenes give their controls: every panel's way out is called ...CloseButton,
// ...BackButton, ...OkButton or Cancel...Button.
rs::PadRole RoleOf(const rs::GameObject& g) {
    std::string_view n = g.name;
    if (n == "SettingsButton") return rs::PadRole::Menu;
    if (n == "FullButton" || n == "FireButton") return rs::PadRole::Hold;
    if (EndsWith(n, "CloseButton") || EndsWith(n, "BackButton") || EndsWith(n, "OkButton") ||
        (n.starts_with("Cancel") && EndsWith(n, "Button")))
        return rs::PadRole::Cancel;
    return rs::PadRole::None;
}

}  // namespace

void InstallPadRoles() { rs::PadFocus::SetRoleOf(RoleOf); }

}  // namespace content
