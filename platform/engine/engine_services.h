#pragma once
// Every engine service the frame runs, installed by one call. The host and the test fixtures
// both start here, so a test runs the same frame as the game. Where a service runs in the
// frame is its Slot (platform/loop/loop.h), never the order in which it was installed.
namespace rs {

struct EngineOptions {
    // Draw every frame: the 3D scene, then the interface (RenderSystem::Init must come first).
    bool draw = false;
    // Hand each frame's saved writes to the store's thread in the StoreCommit slot; after a frame
    // that loaded a scene, wait for them, so a new scene always starts from progress on disk.
    bool commitStore = false;
};

// Installs input, the interface, the main-thread executor, physics, navigation, value
// animations, animators, particles and texture painting; with `draw` the renderer's frame and
// the interface's drawing, with `commitStore` the store's commit. Idempotent: a later call only
// adds what an earlier one left out.
void InstallEngineServices(const EngineOptions& options = {});

}  // namespace rs
