#pragma once
// The UI on screen: turns the UI's draw list (platform/ui/ui_mesh.h) into the renderer's 2D
// batch calls. Quads go through DrawTexture (clipped on the CPU), fills and rotated parts
// through DrawTriangles under a clip rectangle.
#include "platform/render/ui_batch.h"
#include "platform/ui/ui_mesh.h"

namespace rs {

// Draws `list` into `batch`, in order.
void DrawUiList(const UiDrawList& list, UiBatch& batch);
// Builds this frame's UI draw list and draws it into `batch`.
void DrawUi(UiBatch& batch);
// Registers DrawUi as a UI drawer of the renderer (RenderSystem::AddUiDrawer, order
// kUiDrawOrder); the host calls it once after RenderSystem::Init. Idempotent.
constexpr int kUiDrawOrder = 0;
void InstallUiDrawing();

}  // namespace rs
