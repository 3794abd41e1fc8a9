/*
 * Runs one loop frame, handing it dt unchanged as received.
 */
#include "app/frame.h"

#include "platform/loop/loop.h"

namespace app {
void GameFrame(float dt) {
    rs::Loop::Frame(dt);
}
}  // namespace app
