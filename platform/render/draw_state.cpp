/*
 * Turns a DrawState into one line of words and back. The tables below give the words, and a word's
 * position in its table is the number of its enumerator, so formatting indexes the table and
 * parsing searches it. ParseDrawStates cuts a text into lines, ParseDrawState cuts a line into
 * words, and ParseKind cuts a texture's word at its slashes. A failure travels back up as an empty
 * optional with a reason, and only the outermost step adds the line number.
 */
#include "platform/render/draw_state.h"

#include <algorithm>

namespace rs {

namespace {

// The order must match the enumerators in the header, because the index is cast straight to the
// enum: "sky" is found at 2, which is DrawProgram::Sky. A word inserted in one place only would
// shift the meaning of those after it.
constexpr std::array<std::string_view, 6> kPrograms = {"mesh", "depth", "sky", "particle", "ui", "composite"};
constexpr std::array<std::string_view, 3> kTargets = {"scene", "shadow", "frame"};
constexpr std::array<std::string_view, 3> kBlends = {"opaque", "alpha", "additive"};
constexpr std::array<std::string_view, 3> kDepths = {"off", "test", "test-write"};
// "unused" holds index 0 so that the others line up with TextureKind::Filter; ParseKind refuses it
// as input.
constexpr std::array<std::string_view, 5> kFilters = {"unused", "white", "point", "bilinear", "trilinear"};

template <size_t N>
int IndexOf(const std::array<std::string_view, N>& names, std::string_view word) {
    auto it = std::find(names.begin(), names.end(), word);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// Runs of the separator give no empty pieces, so "a  b" splits into two. The pieces are views into
// `s` and are valid only as long as its characters are.
std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at <= s.size()) {
        size_t end = std::min(s.find(by, at), s.size());
        if (end > at) out.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// n & (n - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. Zero and negative
// sizes count as not a power of two.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

std::string FormatKind(const TextureKind& k) {
    if (k.filter == TextureKind::White || k.filter == TextureKind::Unused) return std::string(kFilters[k.filter]);
    return std::string(kFilters[k.filter]) + (k.repeat ? "/repeat/" : "/clamp/") + (k.powerOfTwoWidth ? "pot/" : "npot/") +
           (k.powerOfTwoHeight ? "pot" : "npot");
}

std::optional<TextureKind> ParseKind(std::string_view s) {
    std::vector<std::string_view> parts = Split(s, '/');
    if (parts.empty()) return std::nullopt;
    int filter = IndexOf(kFilters, parts[0]);
    if (filter < 0 || filter == TextureKind::Unused) return std::nullopt;
    TextureKind k;
    k.filter = static_cast<TextureKind::Filter>(filter);
    // White stands alone, without wrap or size; the other fields keep their defaults, so parsed
    // whites compare equal.
    if (k.filter == TextureKind::White) return parts.size() == 1 ? std::optional(k) : std::nullopt;
    if (parts.size() != 4) return std::nullopt;
    if (parts[1] != "repeat" && parts[1] != "clamp") return std::nullopt;
    k.repeat = parts[1] == "repeat";
    for (int i = 0; i < 2; ++i) {
        if (parts[2 + i] != "pot" && parts[2 + i] != "npot") return std::nullopt;
        (i == 0 ? k.powerOfTwoWidth : k.powerOfTwoHeight) = parts[2 + i] == "pot";
    }
    return k;
}

}  // namespace

TextureKind KindOfTexture(int width, int height, TextureKind::Filter filter, bool repeat) {
    TextureKind k;
    k.filter = filter;
    k.repeat = repeat;
    k.powerOfTwoWidth = PowerOfTwo(width);
    k.powerOfTwoHeight = PowerOfTwo(height);
    return k;
}

std::string FormatDrawState(const DrawState& s) {
    std::string out = std::string(kPrograms[static_cast<int>(s.program)]) + " " +
                      std::string(kTargets[static_cast<int>(s.target)]) + " " +
                      std::string(kBlends[static_cast<int>(s.blend)]) + " " + std::string(kDepths[static_cast<int>(s.depth)]);
    for (int u = 0; u < DrawState::kUnits; ++u)
        if (s.textures[u].filter != TextureKind::Unused) out += " t" + std::to_string(u) + "=" + FormatKind(s.textures[u]);
    return out;
}

std::optional<DrawState> ParseDrawState(std::string_view line, std::string& why) {
    std::vector<std::string_view> words = Split(line, ' ');
    if (words.size() < 4) {
        why = "a state needs a program, a target, a blend and a depth test";
        return std::nullopt;
    }
    int program = IndexOf(kPrograms, words[0]), target = IndexOf(kTargets, words[1]);
    int blend = IndexOf(kBlends, words[2]), depth = IndexOf(kDepths, words[3]);
    if (program < 0 || target < 0 || blend < 0 || depth < 0) {
        // Names the first bad word in reading order, even when several are wrong.
        std::string_view bad = program < 0 ? words[0] : target < 0 ? words[1] : blend < 0 ? words[2] : words[3];
        why = "unknown word '" + std::string(bad) + "'";
        return std::nullopt;
    }
    DrawState s;
    s.program = static_cast<DrawProgram>(program);
    s.target = static_cast<DrawTarget>(target);
    s.blend = static_cast<DrawBlend>(blend);
    s.depth = static_cast<DrawDepth>(depth);
    for (size_t i = 4; i < words.size(); ++i) {
        std::string_view w = words[i];
        // Accepts t0= to t3= with at least one character after the sign. "t4=white" fails here and
        // gets the same message as a misspelt kind.
        const bool unitWord = w.size() > 3 && w[0] == 't' && w[1] >= '0' && w[1] < '0' + DrawState::kUnits && w[2] == '=';
        std::optional<TextureKind> k = unitWord ? ParseKind(w.substr(3)) : std::nullopt;
        if (!k) {
            why = "'" + std::string(w) + "' is not a texture unit's kind (t0=white, t1=trilinear/repeat/pot/npot, ...)";
            return std::nullopt;
        }
        TextureKind& slot = s.textures[static_cast<size_t>(w[1] - '0')];
        // ParseKind never returns Unused, so a slot that is no longer Unused was filled by an
        // earlier word of this line.
        if (slot.filter != TextureKind::Unused) {
            why = "unit " + std::string(1, w[1]) + " is named twice";
            return std::nullopt;
        }
        slot = *k;
    }
    return s;
}

std::vector<DrawState> ParseDrawStates(std::string_view text, std::vector<std::string>* errors) {
    std::vector<DrawState> out;
    size_t at = 0;
    // The number also advances over skipped lines, so errors point at the line of the text as
    // written.
    for (int number = 1; at <= text.size(); ++number) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The comment is cut before trimming, so spaces left in front of '#' go too.
        line = line.substr(0, std::min(line.find('#'), line.size()));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) continue;
        std::string why;
        if (std::optional<DrawState> s = ParseDrawState(line, why))
            out.push_back(*s);
        else if (errors)
            errors->push_back("line " + std::to_string(number) + ": " + why);
    }
    return out;
}

}  // namespace rs
