#include "platform/object/ref.h"

#include <vector>

namespace rs {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// Slot 0 is never handed out, so a zeroed Ref is null.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
size_t g_live = 0;
}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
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
    FreeSlots().push_back(slot_);
    --g_live;
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    auto& slots = Slots();
    if (slot == 0 || slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return g_live; }

}  // namespace rs
