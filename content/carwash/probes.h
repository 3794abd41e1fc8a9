#pragma once
// What the automation protocol can read of the car wash: the stage, the parts of the car, the
// tool in hand, the money, the panels.
#include "content/start/probes.h"

namespace content {
ProbeFields CarWashProbe();
}
