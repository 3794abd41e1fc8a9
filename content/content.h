#pragma once
// Registers the game's scenes with the scene manager by build index.
namespace content {
constexpr int kStationScene = 1;
void RegisterScenes();
// Builds the station scene's objects (scene 1); the scene manager calls it.
void BuildStationScene();
}  // namespace content
