#pragma once
// A string as a quoted JSON value: quotes, backslashes and control characters escaped. Shared by
// the analytics lines and the automation answers, so both escape alike.
#include <cstdio>
#include <string>
#include <string_view>

namespace rs {

inline std::string JsonQuoted(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace rs
