#pragma once
// Probes a tester needs on any scene, none of them changing the game: `controls` (the interface
// controls on screen), `ui NAME` (one object's label text, fill, rotation and active flags),
// `sounds` (what plays now and how often each sound started) and `ray` (what the view's centre
// line meets). See docs/automation.md.
#include "platform/automation/commands.h"

namespace app {

void AddInspectionCommands(rs::CommandTable& commands);

}  // namespace app
