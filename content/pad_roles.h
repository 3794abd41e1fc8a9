#pragma once
// Which of the game's controls the gamepad's role buttons press (platform/ui/pad_focus.h).

namespace content {
// Installs the roles: east presses a panel's close, back or OK button, start the settings
// button, a held trigger the fill button and SPRAY.
void InstallPadRoles();
}  // namespace content
