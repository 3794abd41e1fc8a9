/*
 * Converts between Texture pixels and PNG files, using zlib for compression and checksums. Writing
 * packs the image into one header, one data and one end chunk in memory, then puts that on disk.
 * Reading checks and collects the chunks, inflates the joined data, undoes each row's filter and
 * widens the result to RGBA. Textures hold the bottom row first and PNG the top row first, so both
 * directions flip the rows. The writer produces only 8-bit RGBA, while the reader also takes 8-bit
 * grey and RGB.
 */
#include "platform/render/png.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/log/log.h"

namespace rs {

namespace {

const uint8_t kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

uint32_t Get32(const uint8_t* p) {
    // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 128 or more
    // would be shifted into the sign bit.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // Marked after the length is written, because the checksum covers the type and the data but
    // not the length, which itself counts the data alone.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours, taking whichever is
// nearest to a + b - c. For 10, 20 and 10 the estimate is 20, so b wins. Ties must go to a, then
// b, then c, or images from other encoders decode wrongly.
int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

}  // namespace

// Returns an empty vector when the image is empty, has fewer bytes than its size needs, or fails
// to compress; callers test for that.
std::vector<uint8_t> EncodePng(const Texture& img) {
    std::vector<uint8_t> out;
    if (img.empty() || img.pixels.size() < static_cast<size_t>(img.width) * img.height * 4) return out;
    out.assign(kSignature, kSignature + 8);
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(img.width));
    Put32(ihdr, static_cast<uint32_t>(img.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, standard filters, no interlace
    Chunk(out, "IHDR", ihdr);
    // Each row with the "up" filter (difference to the row above): cheap and compresses sky
    // gradients and flat UI well.
    size_t stride = static_cast<size_t>(img.width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * img.height);
    // Counts down so the top row is written first; the row above on screen is y + 1 in memory.
    for (int y = img.height - 1; y >= 0; --y) {
        const uint8_t* row = &img.pixels[static_cast<size_t>(y) * stride];
        const uint8_t* above = y + 1 < img.height ? &img.pixels[static_cast<size_t>(y + 1) * stride] : nullptr;
        raw.push_back(above ? 2 : 0);
        // The difference wraps modulo 256: 3 under 250 is stored as 9, and the decoder's 250 + 9 =
        // 259 wraps back to 3.
        for (size_t i = 0; i < stride; ++i) raw.push_back(static_cast<uint8_t>(row[i] - (above ? above[i] : 0)));
    }
    // The worst-case size goes in and compress2 replaces it with the real one, to which the buffer
    // is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    packed.resize(packedSize);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::string& path, const Texture& image) {
    std::vector<uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        LogError("png: nothing to write to " + path + " (empty image)");
        return false;
    }
    // Written beside the target, then renamed, so a reader never sees half a file.
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        LogError("png: cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may fail to reach the disk only at closing, so its result counts too. fclose
    // stands first in the condition so that the file is closed even after a failed write.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        LogError("png: cannot write " + path + ": " + std::strerror(errno));
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool DecodePng(const std::vector<uint8_t>& d, Texture& out, std::string* error) {
    if (d.size() < 8 || std::memcmp(d.data(), kSignature, 8) != 0) return Fail(error, "not a PNG file");
    size_t pos = 8;
    uint32_t w = 0, h = 0;
    int colorType = -1;
    std::vector<uint8_t> idat;
    bool ended = false;
    // Twelve bytes is the smallest chunk: length, type and checksum of four bytes each, with no
    // data.
    while (pos + 12 <= d.size() && !ended) {
        uint32_t len = Get32(&d[pos]);
        // Compared by subtraction, which the loop condition keeps from going below zero, so a huge
        // length cannot wrap the sum and pass.
        if (len > d.size() - pos - 12) return Fail(error, "truncated chunk");
        const uint8_t* type = &d[pos + 4];
        const uint8_t* body = &d[pos + 8];
        uint32_t crc = Get32(&d[pos + 8 + len]);
        if (crc32(0, type, len + 4) != crc) return Fail(error, "bad chunk checksum");
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len < 13) return Fail(error, "short header");
            w = Get32(body);
            h = Get32(body + 4);
            colorType = body[9];
            if (body[8] != 8) return Fail(error, "only 8-bit images are read");
            if (body[12] != 0) return Fail(error, "interlaced images are not read");
            if (colorType != 0 && colorType != 2 && colorType != 6) return Fail(error, "unsupported colour type");
            // The limit also bounds the buffer allocated below: 16384 x 16384 in RGBA needs about
            // 1 GiB.
            if (w == 0 || h == 0 || w > 16384 || h > 16384) return Fail(error, "unreasonable size");
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The compressed stream may be split over several data chunks, so they are joined
            // before inflating. Chunks of other types are skipped once their checksum holds.
            idat.insert(idat.end(), body, body + len);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        pos += 12 + len;
    }
    if (colorType < 0) return Fail(error, "no header");
    if (!ended) return Fail(error, "no end chunk");
    size_t channels = colorType == 6 ? 4 : (colorType == 2 ? 3 : 1);
    size_t stride = w * channels;
    std::vector<uint8_t> raw((stride + 1) * h);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The size must match exactly, since the row loop reads one filter byte plus a full stride for
    // each of the h rows.
    if (uncompress(raw.data(), &rawSize, idat.data(), static_cast<uLong>(idat.size())) != Z_OK || rawSize != raw.size())
        return Fail(error, "damaged image data");
    // The zeroed `prev` stands for the row above the first one, so filters that look upward need
    // no special case there.
    std::vector<uint8_t> prev(stride, 0), cur(stride);
    // Failures before this point leave `out` untouched; a bad row filter found later leaves it
    // partly filled.
    out = Texture(static_cast<int>(w), static_cast<int>(h), Color::Clear());
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* line = &raw[y * (stride + 1)];
        uint8_t filter = line[0];
        for (size_t i = 0; i < stride; ++i) {
            // The neighbours are bytes already restored, one whole pixel back rather than one
            // byte, and count as zero left of the image. As ints, a + b can pass 255 without
            // wrapping before it is halved.
            int a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
            int x = line[1 + i];
            switch (filter) {
                case 0: break;
                case 1: x += a; break;
                case 2: x += b; break;
                case 3: x += (a + b) / 2; break;
                case 4: x += Paeth(a, b, c); break;
                default: return Fail(error, "bad row filter");
            }
            cur[i] = static_cast<uint8_t>(x);
        }
        uint8_t* dst = &out.pixels[static_cast<size_t>(h - 1 - y) * w * 4];  // bottom row first
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* s = &cur[x * channels];
            dst[x * 4 + 0] = s[0];
            // Grey is copied into all three colour channels, and images without alpha become
            // opaque.
            dst[x * 4 + 1] = channels >= 3 ? s[1] : s[0];
            dst[x * 4 + 2] = channels >= 3 ? s[2] : s[0];
            dst[x * 4 + 3] = channels == 4 ? s[3] : 255;
        }
        std::swap(prev, cur);
    }
    out.Touch();
    return true;
}

bool ReadPng(const std::string& path, Texture& out, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return Fail(error, "cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return DecodePng(bytes, out, error);
}

}  // namespace rs
