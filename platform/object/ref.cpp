#include "platform/object/ref.h"

#include <vector>

namespace rs {
namespace ref_detail {
constinit const Slot* g_slots = nullptr;
constinit uint32_t g_slotCount = 0;
}  // namespace ref_detail

namespace {
using ref_detail::Slot;
// Slot 0 is never handed out (its object stays null), so a zeroed Ref is null.
// Never destroyed, so objects that outlive static destruction still find their slots.
std::vector<Slot>& Slots() {
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}
void Publish(const std::vector<Slot>& slots) {
    ref_detail::g_slots = slots.data();
    ref_detail::g_slotCount = static_cast<uint32_t>(slots.size());
}
// Freed slots form a chain through the table itself (newest first), so freeing a slot needs
// nothing that static destruction could have taken away: a world still holding objects at exit
// gives their slots back then. 0 ends the chain (slot 0 is never handed out).
constinit uint32_t g_freeHead = 0;
size_t g_live = 0;
}  // namespace

Object::Object() {
    auto& slots = Slots();
    if (g_freeHead != 0) {
        slot_ = g_freeHead;
        g_freeHead = slots[slot_].nextFree;
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        Publish(slots);
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
    ++g_live;
}

Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
    if (released_) return;
    released_ = true;
    auto& s = Slots()[slot_];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    s.nextFree = g_freeHead;
    g_freeHead = slot_;
    --g_live;
}

size_t Object::LiveCount() { return g_live; }

}  // namespace rs
