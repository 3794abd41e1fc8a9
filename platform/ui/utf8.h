#pragma once
// UTF-8 as the UI reads it. Text may come from anywhere (store, typing, code), so every decoder
// here accepts any bytes: an invalid or cut-off sequence reads as one U+FFFD per bad byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

// The code point starting at `pos`, moving `pos` past it; U+FFFD and one byte for bad input.
uint32_t DecodeUtf8(std::string_view s, size_t& pos);
// Every code point of `s`.
std::vector<uint32_t> DecodeUtf8(std::string_view s);
// Appends the encoding of `cp` (U+FFFD for surrogates and values above U+10FFFF).
void AppendUtf8(std::string& out, uint32_t cp);
// Code points in `s` (each bad byte counts as one).
size_t CountCodepoints(std::string_view s);
// Removes the last code point with all its bytes; false when `s` is empty.
bool PopBackCodepoint(std::string& s);
// The first `n` code points of `s`, cut on a code-point boundary.
std::string_view FirstCodepoints(std::string_view s, size_t n);
// `s` with every bad byte replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view s);

}  // namespace rs
