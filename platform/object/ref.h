#pragma once
// Generational handles. Every engine object (game object or component) owns a slot in one table;
// a Ref<T> remembers the slot and its generation. Once the object is destroyed the slot's
// generation moves on, so every Ref to it reads as null from that moment on, even though the
// memory itself is only reclaimed at the end of the frame.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace rs {

class Object;

namespace ref_detail {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;  // while free: the slot freed before this one, 0 for none
};
// The slot table as Lookup reads it: every Ref dereference goes through here, so it is a plain
// pointer and count (constant-initialised, safe before any constructor runs) kept in step with
// the table's storage in ref.cpp.
extern constinit const Slot* g_slots;
extern constinit uint32_t g_slotCount;
}  // namespace ref_detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }
    // False once the object has been destroyed (its Refs read null).
    bool alive() const { return !released_; }

    // The live object in `slot` with `generation`, or nullptr.
    static Object* Lookup(uint32_t slot, uint32_t generation);
    // Number of slots held by live objects (for leak checks in tests).
    static size_t LiveCount();

protected:
    // Frees the slot: every Ref to this object reads null from now on. Idempotent.
    void ReleaseSlot();

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool released_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p && p->alive()) {
            slot_ = p->slotIndex();
            gen_ = p->slotGeneration();
        }
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& o) : slot_(o.slot_), gen_(o.gen_) {}

    // The object, or nullptr once it is destroyed.
    T* get() const { return slot_ ? static_cast<T*>(Object::Lookup(slot_, gen_)) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { slot_ = gen_ = 0; }

private:
    template <class U>
    friend class Ref;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

inline Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    if (slot >= ref_detail::g_slotCount) return nullptr;
    const ref_detail::Slot& s = ref_detail::g_slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace rs
