#pragma once
// A string as a quoted JSON value in valid UTF-8: quotes, backslashes and control characters
// escaped. Shared by the analytics lines and the automation answers, so both escape alike.
#include <cstdio>
#include <string>
#include <string_view>

namespace rs {

// `raw` with every byte that does not start or continue a well-formed UTF-8 sequence (cut off,
// overlong, a surrogate, past U+10FFFF) replaced by U+FFFD.
inline std::string ValidUtf8(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size();) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(raw[k]); };
        unsigned char c = b(i);
        size_t len = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        bool ok = len > 0 && i + len <= raw.size();
        for (size_t k = 1; ok && k < len; ++k) ok = (b(i + k) & 0xC0) == 0x80;
        if (ok && len == 3) ok = !(c == 0xE0 && b(i + 1) < 0xA0) && !(c == 0xED && b(i + 1) >= 0xA0);
        if (ok && len == 4) ok = !(c == 0xF0 && b(i + 1) < 0x90) && !(c == 0xF4 && b(i + 1) >= 0x90);
        if (!ok) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(raw.substr(i, len));
        i += len;
    }
    return out;
}

// Bytes that are not UTF-8 (an echoed command, a name anyone typed) come out as U+FFFD, so every
// line parses.
inline std::string JsonQuoted(std::string_view raw) {
    const std::string s = ValidUtf8(raw);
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
