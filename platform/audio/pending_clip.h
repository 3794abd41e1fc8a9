#pragma once
// A clip that may still be being made on a worker thread. A sound asked for before it is ready
// waits for it (for that clip alone, whose making is already running) and then plays exactly as
// a ready one would: same samples, from its start, in the same frame.
#include <future>

#include "platform/audio/audio_clip.h"

namespace rs {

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

}  // namespace rs
