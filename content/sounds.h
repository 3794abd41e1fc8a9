#pragma once
// The sound manager's list: every named sound with its clip, volume, pitch and loop flag.
#include <vector>

#include "scenes/sound_manager.h"

namespace content {
std::vector<Sound> GameSounds();
}
