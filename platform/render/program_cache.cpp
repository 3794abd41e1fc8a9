#include "platform/render/program_cache.h"

#include "platform/cache/cache_folder.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace rs::program_cache {
namespace {

namespace fs = std::filesystem;

// Bumped whenever the file layout or the meaning of the inputs changes.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[8] = {'R', 'S', 'G', 'L', 'P', 'R', 'O', 'G'};
// A program's binary is some kilobytes to a few hundred; anything past this is not ours.
constexpr uint64_t kMaxBinaryBytes = 16ull << 20;
constexpr int kKeepNewest = 16;
constexpr auto kUnusedFor = std::chrono::hours(24 * 30);
constexpr auto kPartAge = std::chrono::minutes(10);

struct Header {
    char magic[8];
    uint32_t format;
    uint32_t binaryFormat;
    uint64_t hash[2];
    uint64_t binaryBytes;
    uint64_t binaryChecksum;
};

// FNV-1a, 64 bits.
uint64_t Fnv(const void* p, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

std::string GlString(GLenum name) {
    const GLubyte* s = gl::GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

constexpr std::string_view kPrefix = "program-";
constexpr cache::PruneRules kRules{kKeepNewest, kUnusedFor, kPartAge};

void Used(const fs::path& folder, const fs::path& file) {
    cache::Used(folder, kPrefix, file, kRules);
}

}  // namespace

Key MakeKey(const std::string& vertex, const std::string& fragment, const std::string& driver) {
    // FNV-1a and a multiply-rotate hash over the same bytes: two unrelated hashes, so a file
    // for other inputs would have to match both. Each part ends in a zero byte, so moving text
    // from one source to the next makes another key.
    uint64_t fnv = 1469598103934665603ull;
    uint64_t mix = 0x9E3779B97F4A7C15ull;
    auto add = [&](const void* p, size_t n) {
        fnv = Fnv(p, n, fnv);
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            mix = (mix + b[i] + 1) * 0xBF58476D1CE4E5B9ull;
            mix ^= mix >> 31;
        }
    };
    add(&kFormat, sizeof kFormat);
    for (const std::string* s : {&vertex, &fragment, &driver}) add(s->c_str(), s->size() + 1);
    Key k;
    k.hash[0] = fnv;
    k.hash[1] = mix;
    return k;
}

std::string DriverId() {
    return GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) + '\n' +
           GlString(GL_SHADING_LANGUAGE_VERSION);
}

bool DriverKeepsBinaries() {
    GLint formats = 0;
    gl::GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A context too old to know the name says so with an error, which must not linger.
    while (gl::GetError() != GL_NO_ERROR) {
    }
    return formats > 0;
}

fs::path File(const fs::path& folder, const Key& key) {
    char name[48];
    std::snprintf(name, sizeof name, "program-%016llx.bin", static_cast<unsigned long long>(key.hash[0]));
    return folder / name;
}

std::optional<Binary> Load(const fs::path& folder, const Key& key, std::string& why) {
    const fs::path file = File(folder, key);
    std::error_code ec;
    // Only a plain file is read: a folder or a pipe under our name would block or fail oddly.
    if (!fs::is_regular_file(file, ec)) {
        if (fs::exists(file, ec)) why = "not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) {
        why = "shorter than its header";
        return std::nullopt;
    }
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
        why = "not a program cache file";
        return std::nullopt;
    }
    if (h.format != kFormat) {
        why = "made by another version";
        return std::nullopt;
    }
    if (h.hash[0] != key.hash[0] || h.hash[1] != key.hash[1]) {
        why = "made for other sources or another driver";
        return std::nullopt;
    }
    if (h.binaryBytes == 0 || h.binaryBytes > kMaxBinaryBytes) {
        why = "size out of range";
        return std::nullopt;
    }
    Binary b;
    b.format = h.binaryFormat;
    b.data.resize(static_cast<size_t>(h.binaryBytes));
    if (!in.read(reinterpret_cast<char*>(b.data.data()), static_cast<std::streamsize>(b.data.size()))) {
        why = "shorter than its binary";
        return std::nullopt;
    }
    if (in.peek() != std::char_traits<char>::eof()) {
        why = "longer than its binary";
        return std::nullopt;
    }
    if (Fnv(b.data.data(), b.data.size()) != h.binaryChecksum) {
        why = "binary checksum does not match";
        return std::nullopt;
    }
    in.close();
    Used(folder, file);
    return b;
}

bool Save(const fs::path& folder, const Key& key, const Binary& binary, std::string& why) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.format = kFormat;
    h.binaryFormat = binary.format;
    h.hash[0] = key.hash[0];
    h.hash[1] = key.hash[1];
    h.binaryBytes = binary.data.size();
    h.binaryChecksum = Fnv(binary.data.data(), binary.data.size());
    // A name of its own per process, renamed into place: two games starting at once never see
    // each other's half-written file.
    const fs::path file = File(folder, key);
    fs::path part = file;
    part += "." + std::to_string(::getpid()) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(binary.data.data()), static_cast<std::streamsize>(binary.data.size()));
        if (!out.flush()) {
            why = "cannot write " + part.string();
            out.close();
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        why = "cannot rename " + part.string() + ": " + ec.message();
        fs::remove(part, ec);
        return false;
    }
    Used(folder, file);
    return true;
}

int Prune(const fs::path& folder, const std::vector<fs::path>& inUse) {
    return cache::Prune(folder, kPrefix, inUse, kRules);
}

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

Counts& counts() {
    static Counts c;
    return c;
}

}  // namespace rs::program_cache
