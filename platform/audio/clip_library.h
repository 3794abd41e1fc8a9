#pragma once
// Every sound the game plays by name, made in code at start-up (the repository holds no audio
// files). The names are the ones game code passes to the sound manager, plus the three spray
// tools' running sounds.
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rs {

// The spray tools' sounds (a tool's audioName), each a seamless loop.
inline constexpr const char* kSpraySoundFoam = "spray_foam";
inline constexpr const char* kSpraySoundWater = "spray_water";
inline constexpr const char* kSpraySoundDryer = "spray_dryer";

// Every name a clip is made for, in a fixed order.
const std::vector<std::string_view>& GameSoundNames();

// A freshly made clip for `name`, or null for a name we have no sound for.
ClipPtr MakeClip(std::string_view name);

class ClipLibrary {
public:
    // Makes one clip for every name of GameSoundNames(), in order (deterministic; the recipes run
    // on worker threads, so this takes as long as the slowest one, ~20 ms).
    static ClipLibrary MakeGameClips();
    // The game's clips, made once on first use (safe to call from any thread).
    static const ClipLibrary& Game();

    // Adds a clip, replacing one of the same name.
    void Add(ClipPtr clip);
    // The clip named `name` (exact, case-sensitive), or null.
    ClipPtr Get(std::string_view name) const;
    // Every clip, in the order added.
    const std::vector<ClipPtr>& clips() const { return clips_; }

private:
    std::vector<ClipPtr> clips_;
};

}  // namespace rs
