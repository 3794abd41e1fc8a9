#pragma once
// Every engine service the frame runs, installed by one call. The host and the test fixtures
// both start here, so a test runs the same frame as the game. Where a service runs in the
// frame is its Slot (platform/loop/loop.h), never the order in which it was installed.
namespace rs {

struct EngineOptions {
    // Draw every frame: the 3D scene, then the interface (RenderSystem::Init must come first).
    bool draw = false;
};

// Installs input, the interface, the main-thread executor, physics, navigation, value
// animations, animators, particles and texture painting, and with `draw` the renderer's frame and the interface's drawing. Idempotent: a
// later call only adds what an earlier one left out.
void InstallEngineServices(const EngineOptions& options = {});

}  // namespace rs
