/*
 * Keeps one process-wide flag, atomic so that threads can share it.
 */
#include "content/pictures.h"

#include <atomic>

namespace content {
namespace {
std::atomic<bool> g_drawn{true};
}
void SetPicturesDrawn(bool drawn) { g_drawn.store(drawn); }
bool PicturesDrawn() { return g_drawn.load(); }
}  // namespace content
