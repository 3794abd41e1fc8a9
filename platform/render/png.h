#pragma once
// PNG files for screenshots and test images: 8-bit RGBA, compressed with zlib.
// Images are given and returned as Textures (row 0 at the bottom); the file stores the top row
// first, as PNG requires.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace rs {

// The PNG bytes of `image`; empty when the image is empty.
std::vector<uint8_t> EncodePng(const Texture& image);
// Writes `image` to `path`; false (with a logged reason) when it cannot.
bool WritePng(const std::string& path, const Texture& image);
// Reads non-interlaced 8-bit greyscale, RGB or RGBA PNG data (what EncodePng writes and most
// tools write); false with a reason in *error for anything else or for damaged data.
bool DecodePng(const std::vector<uint8_t>& data, Texture& out, std::string* error = nullptr);
bool ReadPng(const std::string& path, Texture& out, std::string* error = nullptr);

}  // namespace rs
