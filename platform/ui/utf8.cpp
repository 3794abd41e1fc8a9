/*
 * Turns UTF-8 bytes into code points and back, accepting bytes of any value. The one-step
 * DecodeUtf8 holds the rules for what is valid; counting, cutting, sanitising and removing the
 * last code point all go through it, so they agree on where a character ends. It moves forward by
 * at least one byte per call, which is what ends the loops built on it.
 */
#include "platform/ui/utf8.h"

namespace rs {

// `pos` must be below s.size(), as the first byte is read unchecked. Example: E2 82 AC gives len 3
// and cp 0x02, then 0x82, then 0x20AC, and `pos` moves by 3.
uint32_t DecodeUtf8(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len;
    // `min` is the smallest value that needs `len` bytes. C0 AF decodes to 0x2F, below 0x80, and
    // is rejected as overlong.
    uint32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;  // a stray continuation byte or 0xF8..0xFF
        return kReplacementCharacter;
    }
    if (pos + static_cast<size_t>(len) > s.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    for (int i = 1; i < len; ++i) {
        unsigned char b = byte(pos + static_cast<size_t>(i));
        if ((b & 0xC0) != 0x80) {
            // Skip the lead byte alone, so the byte that broke the sequence is read again as a
            // possible start: E2 41 gives U+FFFD and then 'A'.
            ++pos;
            return kReplacementCharacter;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += static_cast<size_t>(len);
    return cp;
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(DecodeUtf8(s, i));
    return out;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    // The replacement itself goes through the three-byte branch below, as EF BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t CountCodepoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) DecodeUtf8(s, i);
    return n;
}

bool PopBackCodepoint(std::string& s) {
    if (s.empty()) return false;
    // Step back over up to three continuation bytes to a lead byte whose sequence ends exactly
    // at the end; anything else was a bad byte, which goes alone.
    size_t end = s.size();
    for (size_t back = 1; back <= 4 && back <= end; ++back) {
        size_t start = end - back;
        unsigned char b = static_cast<unsigned char>(s[start]);
        if ((b & 0xC0) == 0x80) continue;
        size_t pos = start;
        uint32_t cp = DecodeUtf8(s, pos);
        // A real U+FFFD in the text takes three bytes, so the one-byte length tells a decoding
        // failure from it.
        if (pos == end && !(cp == kReplacementCharacter && pos - start == 1 && b >= 0x80)) {
            s.resize(start);
            return true;
        }
        break;
    }
    // For a string ending in the cut-off E2 82, the lead byte fails to decode and just 82 is
    // removed here.
    s.pop_back();
    return true;
}

// The result is a view into the caller's bytes and must not outlive them.
std::string_view FirstCodepoints(std::string_view s, size_t n) {
    size_t pos = 0;
    for (size_t k = 0; k < n && pos < s.size(); ++k) DecodeUtf8(s, pos);
    return s.substr(0, pos);
}

std::string SanitizeUtf8(std::string_view s) {
    std::string out;
    // A starting size only: one bad byte grows to three.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) AppendUtf8(out, DecodeUtf8(s, i));
    return out;
}

}  // namespace rs
