#include "platform/nav/corridor_length.h"

#include <algorithm>
#include <cstring>

namespace rs::nav {
namespace {

bool SameBits(const float* a, const float* b) { return std::memcmp(a, b, 3 * sizeof(float)) == 0; }

// Where `ref` stands in the corridor, when it stands there once; -1 otherwise.
int OnlyPlace(const dtPolyRef* path, int count, dtPolyRef ref) {
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (path[i] == ref) {
            if (at >= 0) return -1;
            at = i;
        }
    return at;
}

}  // namespace

bool CorridorLength::Matches(const float* first, dtPolyRef firstRef, const float* end, const dtPolyRef* path,
                             int count) const {
    if (!kept_ || firstRef != firstRef_ || !SameBits(first, first_) || !SameBits(end, end_)) return false;
    const int at = OnlyPlace(path, count, firstRef);
    if (at < 0 || static_cast<size_t>(count - at) != onward_.size()) return false;
    return std::memcmp(path + at, onward_.data(), onward_.size() * sizeof(dtPolyRef)) == 0;
}

void CorridorLength::Keep(const float* corners, const dtPolyRef* refs, int n, const float* end, const dtPolyRef* path,
                          int count) {
    kept_ = false;
    // Only a path that goes on past its first corner is worth keeping; its first corner must
    // lead into a polygon that the corridor holds once, so that it tells where the rest begins.
    if (n < 3 || refs[1] == 0) return;
    const int at = OnlyPlace(path, count, refs[1]);
    if (at < 0) return;
    std::memcpy(first_, corners + 3, sizeof first_);
    firstRef_ = refs[1];
    std::memcpy(end_, end, sizeof end_);
    onward_.assign(path + at, path + count);
    rest_.assign(corners + 6, corners + 3 * n);
    kept_ = true;
}

int CorridorLength::Corners(const dtNavMeshQuery& query, const float* pos, const float* end, const dtPolyRef* path,
                            int count, float* out) {
    ++asked;
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (keep && kept_) {
        // The start and the first corner; the string pulling would start afresh from there.
        query.findStraightPath(pos, end, path, count, out, nullptr, refs, &n, 2);
        if (n < 2 || refs[1] == 0) return n;  // that is the whole way: it ends there
        if (Matches(out + 3, refs[1], end, path, count)) {
            std::copy(rest_.begin(), rest_.end(), out + 6);
            ++reused;
            return 2 + static_cast<int>(rest_.size() / 3);
        }
    }
    query.findStraightPath(pos, end, path, count, out, nullptr, refs, &n, kMaxCorners);
    if (keep) Keep(out, refs, n, end, path, count);
    return n;
}

}  // namespace rs::nav
