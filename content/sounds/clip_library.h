#pragma once
// Every sound the game plays by name, made in code at start-up (the repository holds no audio
// files). The names are the ones game code passes to the sound manager, plus the three spray
// tools' running sounds.
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/pending_clip.h"

namespace content {

// The spray tools' sounds (a tool's audioName), each a seamless loop.
inline constexpr const char* kSpraySoundFoam = "spray_foam";
inline constexpr const char* kSpraySoundWater = "spray_water";
inline constexpr const char* kSpraySoundDryer = "spray_dryer";

// Every name a clip is made for, in a fixed order.
const std::vector<std::string_view>& GameSoundNames();

// A freshly made clip for `name`, or null for a name we have no sound for.
rs::ClipPtr MakeClip(std::string_view name);

class ClipLibrary {
public:
    // Starts making every game clip, each on a worker thread of its own, and returns at once
    // (later calls do nothing). The host calls it once the first frame is on screen: no sound is
    // heard before that, and the recipes then take nothing from the start-up.
    static void StartGameClips();
    // The game clip `name`, ready or promised (its get() starts them all if nothing has yet);
    // nothing on its way for a name we have no sound for.
    static rs::PendingClip GameClip(std::string_view name);
    // Makes one clip for every name of GameSoundNames(), in order (deterministic; the recipes run
    // on worker threads, so this takes as long as the slowest one, ~20 ms).
    static ClipLibrary MakeGameClips();
    // The game's clips, all of them (waits for those still being made; safe from any thread).
    static const ClipLibrary& Game();

    // Adds a clip, replacing one of the same name.
    void Add(rs::ClipPtr clip);
    // The clip named `name` (exact, case-sensitive), or null.
    rs::ClipPtr Get(std::string_view name) const;
    // Every clip, in the order added.
    const std::vector<rs::ClipPtr>& clips() const { return clips_; }

private:
    std::vector<rs::ClipPtr> clips_;
};

}  // namespace content
