#pragma once
// Keeps the player on foot out of the station until the entrance gate has opened. The object
// carries walls that only the walking body meets: cars drive by the nav mesh, which leaves
// them out, and the aim ray's layers do not see them. When the gate has opened (at start, or
// the moment the guided play opens it) the object is switched off for good.
#include "platform/object/component.h"

class GateBarrier : public rs::Component {
public:
    void Start() override { Check(); }
    void Update() override { Check(); }

private:
    void Check();
};
