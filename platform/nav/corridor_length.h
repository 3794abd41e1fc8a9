#pragma once
// Inside the nav service: the corners of the way an agent has left along its corridor, for the
// length of it.
//
// Working out the whole straight path every frame is the costly part of a long path. But past
// its first corner the straight path depends on nothing but that corner, the corridor from the
// polygon the corner leads into, and the end: the string pulling starts afresh at each corner.
// So each frame only the first corner is found anew; while it and the rest of the corridor are
// what they were, the corners after it are the ones found last time: the same corners, to the
// last bit, as a search of the whole way would give.
#include <DetourNavMeshQuery.h>

#include <vector>

namespace rs::nav {

class CorridorLength {
public:
    static constexpr int kMaxCorners = 32;
    // The straight path from `pos` along `path` (the corridor, from the polygon under `pos`)
    // toward `end`: its start and up to kMaxCorners - 1 corners after it (the last is `end` when
    // they reach it) into `out`, three floats each; returns how many.
    int Corners(const dtNavMeshQuery& query, const float* pos, const float* end, const dtPolyRef* path, int count,
                float* out);
    // Forgets the corners kept.
    void Reset() { kept_ = false; }

    // Off: every corner is found afresh each time (tests compare the two).
    static inline bool keep = true;
    // Answers given, and those given with kept corners (for tests).
    static inline long asked = 0;
    static inline long reused = 0;

private:
    bool Matches(const float* first, dtPolyRef firstRef, const float* end, const dtPolyRef* path, int count) const;
    void Keep(const float* corners, const dtPolyRef* refs, int n, const float* end, const dtPolyRef* path, int count);

    bool kept_ = false;
    float first_[3]{};               // the second point of the straight path: its first corner
    dtPolyRef firstRef_ = 0;         // the polygon that corner leads into
    float end_[3]{};
    std::vector<dtPolyRef> onward_;  // the corridor from firstRef_ to its end
    std::vector<float> rest_;        // the corners after the first, as found then
};

}  // namespace rs::nav
