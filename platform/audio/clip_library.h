#pragma once
// Every sound the game plays by name, made in code at start-up (the repository holds no audio
// files). The names are the ones game code passes to the sound manager, plus the three spray
// tools' running sounds.
#include <future>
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

// A clip that may still be being made on a worker thread. A sound asked for before it is ready
// waits for it (for that clip alone, whose recipe is already running) and then plays exactly as
// a ready one would: same samples, from its start, in the same frame.
class PendingClip {
public:
    PendingClip() = default;
    // `start` (if any) is called before waiting, so that a clip whose making has not begun yet
    // is begun rather than waited for in vain.
    explicit PendingClip(std::shared_future<ClipPtr> made, void (*start)() = nullptr)
        : made_(std::move(made)), start_(start) {}
    // Something is on its way (or came).
    explicit operator bool() const { return made_.valid(); }
    // Made: get() returns at once.
    bool ready() const;
    // The clip, waiting for it if it is not made yet; null for nothing on its way.
    ClipPtr get() const;

private:
    std::shared_future<ClipPtr> made_;
    void (*start_)() = nullptr;
};

class ClipLibrary {
public:
    // Starts making every game clip, each on a worker thread of its own, and returns at once
    // (later calls do nothing). The host calls it once the first frame is on screen: no sound is
    // heard before that, and the recipes then take nothing from the start-up.
    static void StartGameClips();
    // The game clip `name`, ready or promised (its get() starts them all if nothing has yet);
    // nothing on its way for a name we have no sound for.
    static PendingClip GameClip(std::string_view name);
    // Makes one clip for every name of GameSoundNames(), in order (deterministic; the recipes run
    // on worker threads, so this takes as long as the slowest one, ~20 ms).
    static ClipLibrary MakeGameClips();
    // The game's clips, all of them (waits for those still being made; safe from any thread).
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
