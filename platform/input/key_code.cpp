/*
 * Translates key names to integer codes and back. Letters, digits and function keys are worked out
 * by arithmetic in both directions, and the remaining names come from one shared table that is
 * searched only after those cases fail.
 */
#include "platform/input/key_code.h"

#include <cctype>

namespace rs {
namespace {
struct Named {
    const char* name;
    KeyCode code;
};
// Several names may share a code, and KeyCodeName returns the first match, so the preferred name
// must stand before its alias: 13 gives "Return", though "Enter" is also read as 13.
constexpr Named kNamed[] = {
    {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},       {"Enter", KeyCode::Return},
    {"Escape", KeyCode::Escape},       {"Esc", KeyCode::Escape},
    {"Space", KeyCode::Space},         {"Delete", KeyCode::Delete},
    {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow}, {"LeftArrow", KeyCode::LeftArrow},
    {"Up", KeyCode::UpArrow},          {"Down", KeyCode::DownArrow},
    {"Right", KeyCode::RightArrow},    {"Left", KeyCode::LeftArrow},
    {"Insert", KeyCode::Insert},       {"Home", KeyCode::Home},
    {"End", KeyCode::End},             {"PageUp", KeyCode::PageUp},
    {"PageDown", KeyCode::PageDown},   {"RightShift", KeyCode::RightShift},
    {"LeftShift", KeyCode::LeftShift}, {"RightControl", KeyCode::RightControl},
    {"LeftControl", KeyCode::LeftControl}, {"RightAlt", KeyCode::RightAlt},
    {"LeftAlt", KeyCode::LeftAlt},
};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::optional<int> KeyCodeFromName(std::string_view name) {
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        // Both cases give the lower-case code, so "F" and "f" are 102; a lone F never reaches the
        // function-key branch.
        if (std::isalpha(c)) return std::tolower(c);
        if (std::isdigit(c)) return static_cast<int>(c);
    }
    // Function keys F1..F12.
    if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
        // For "F12" n grows from 1 to 12, and the result is 282 + 12 - 1 = 293. "F0" and "F13"
        // fail the range test, match nothing in the table and end as nullopt.
        int n = 0;
        bool digits = true;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) digits = false;
            else n = n * 10 + (name[i] - '0');
        }
        if (digits && n >= 1 && n <= 12) return ToInt(KeyCode::F1) + n - 1;
    }
    for (const Named& k : kNamed)
        if (SameLetters(name, k.name)) return ToInt(k.code);
    return std::nullopt;
}

std::string KeyCodeName(int code) {
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
    if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
    if (code >= ToInt(KeyCode::F1) && code <= ToInt(KeyCode::F12))
    {
        // Built with append: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
        std::string name = "F";
        name.append(std::to_string(code - ToInt(KeyCode::F1) + 1));
        return name;
    }
    for (const Named& k : kNamed)
        if (ToInt(k.code) == code) return k.name;
    // The number is for display and need not read back: 400 becomes "400", which KeyCodeFromName
    // does not know.
    return std::to_string(code);
}

}  // namespace rs
