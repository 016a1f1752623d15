#pragma once

#include <cstdint>

namespace engine {

class Object;

struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Base of everything a Ref can point at (entities, transforms, components).
// Each live object owns a slot in one table; a slot's generation changes when
// its object dies, so a stale Ref reads as null instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return slotIndex; }
    uint32_t SlotGeneration() const { return slotGeneration; }

    // The live object in a slot, or null when the generation does not match. Inline: every Ref
    // read goes through here, many times a frame.
    static Object* Lookup(uint32_t index, uint32_t generation) {
        if (index >= slotCount) return nullptr;
        const ObjectSlot& slot = slots[index];
        return slot.generation == generation ? slot.object : nullptr;
    }

private:
    // The table's slots where they are now (they move when the table grows).
    static inline const ObjectSlot* slots = nullptr;
    static inline uint32_t slotCount = 0;

    uint32_t slotIndex;
    uint32_t slotGeneration;
};

} // namespace engine
