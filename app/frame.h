#pragma once
// The one place app/ runs the game's loop. Everything a frame does, the sound's advance and the
// store's commit included, is a slot of the loop (platform/loop/loop.h); the host adds only what
// a window and its reports need around it (HostFrame in host.cpp), and the automation's frames
// come through the host's, or straight here when it is run without a host (tests, benchmarks).
namespace app {
void GameFrame(float dt);
}  // namespace app
