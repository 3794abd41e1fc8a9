#include "platform/store/store_wal.h"

#include <algorithm>

namespace rs::store {
namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::uint32_t kMagic = 0x377f0682;  // the low bit says the checksum words are big-endian
constexpr std::uint32_t kVersion = 3007000;

std::uint32_t Be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

struct Sum {
    std::uint32_t s1 = 0, s2 = 0;
    bool operator==(const Sum&) const = default;
};

// SQLite's log checksum: a running pair of sums over 32-bit words, two at a time.
Sum Checksum(bool bigEndian, const unsigned char* p, std::size_t n, Sum in) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        in.s1 += (bigEndian ? Be32(p + i) : Le32(p + i)) + in.s2;
        in.s2 += (bigEndian ? Be32(p + i + 4) : Le32(p + i + 4)) + in.s1;
    }
    return in;
}

bool IsPageSize(std::uint32_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

}  // namespace

WalScan ScanWal(std::string_view wal) {
    WalScan scan;
    const auto* bytes = reinterpret_cast<const unsigned char*>(wal.data());
    if (wal.size() < kHeaderSize) return scan;
    const std::uint32_t magic = Be32(bytes);
    const bool bigEndian = magic & 1;
    const std::uint32_t pageSize = Be32(bytes + 8);
    const Sum headerSum = Checksum(bigEndian, bytes, 24, {});
    scan.headerOk = (magic & ~1u) == kMagic && Be32(bytes + 4) == kVersion && IsPageSize(pageSize) &&
                    headerSum == Sum{Be32(bytes + 24), Be32(bytes + 28)};
    // Even with a damaged header, count the frames as the most likely page size would cut them.
    const std::size_t frameSize = (IsPageSize(pageSize) ? pageSize : 4096) + kFrameHeaderSize;
    scan.frames = (wal.size() - kHeaderSize) / frameSize;
    if (!scan.headerOk) {
        // SQLite reads nothing of a log whose header is damaged.
        scan.droppedFrames = scan.frames;
        for (std::size_t i = 0; i < scan.frames; ++i) {
            scan.droppedCommits += Be32(bytes + kHeaderSize + i * frameSize + 4) != 0;
        }
        return scan;
    }
    scan.pageSize = pageSize;
    const auto frame = [&](std::size_t i) { return bytes + kHeaderSize + i * frameSize; };
    const auto current = [&](const unsigned char* f) {
        return Be32(f + 8) == Be32(bytes + 16) && Be32(f + 12) == Be32(bytes + 20);
    };
    Sum running = headerSum;
    for (; scan.validFrames < scan.frames; ++scan.validFrames) {
        const unsigned char* f = frame(scan.validFrames);
        if (Be32(f) == 0 || !current(f)) break;
        Sum sum = Checksum(bigEndian, f, 8, running);
        sum = Checksum(bigEndian, f + kFrameHeaderSize, pageSize, sum);
        if (!(sum == Sum{Be32(f + 16), Be32(f + 20)})) break;
        running = sum;
        if (Be32(f + 4) != 0) scan.committedFrames = scan.validFrames + 1;
    }
    // Frames of this log beyond the break were written after the broken one, so the break is
    // damage, not the end of what was written; frames with other salts are left from earlier use.
    std::size_t last = scan.validFrames;
    for (std::size_t i = scan.validFrames + 1; i < scan.frames; ++i) {
        if (current(frame(i))) last = i;
    }
    if (last > scan.validFrames) {
        for (std::size_t i = scan.validFrames; i <= last; ++i) {
            ++scan.droppedFrames;
            scan.droppedCommits += Be32(frame(i) + 4) != 0;
        }
    }
    return scan;
}

bool ApplyWal(std::string& db, std::string_view wal, const WalScan& scan) {
    if (scan.committedFrames == 0) return true;
    const std::size_t pageSize = scan.pageSize;
    if (db.size() >= 100) {
        const std::size_t dbPageSize =
            static_cast<std::size_t>(static_cast<unsigned char>(db[16])) << 8 | static_cast<unsigned char>(db[17]);
        if ((dbPageSize == 1 ? 65536 : dbPageSize) != pageSize) return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(wal.data());
    std::size_t pages = 0;
    for (std::size_t i = 0; i < scan.committedFrames; ++i) {
        const unsigned char* f = bytes + kHeaderSize + i * (pageSize + kFrameHeaderSize);
        const std::size_t at = (Be32(f) - 1) * pageSize;
        if (db.size() < at + pageSize) db.resize(at + pageSize, '\0');
        std::copy_n(reinterpret_cast<const char*>(f + kFrameHeaderSize), pageSize, db.begin() + at);
        if (Be32(f + 4) != 0) pages = Be32(f + 4);
    }
    db.resize(pages * pageSize, '\0');
    return true;
}

}  // namespace rs::store
