/*
 * Tests a promised clip with a zero-length wait, and fetches it by blocking until it is made.
 */
#include "platform/audio/pending_clip.h"

#include <chrono>

namespace rs {

bool PendingClip::ready() const {
    return made_.valid() && made_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

ClipPtr PendingClip::get() const {
    if (!made_.valid()) return nullptr;
    if (start_) start_();
    return made_.get();
}

}  // namespace rs
