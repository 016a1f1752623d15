#pragma once

#include <cstdint>

namespace engine {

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

    // The live object in a slot, or null when the generation does not match.
    static Object* Lookup(uint32_t index, uint32_t generation);

private:
    uint32_t slotIndex;
    uint32_t slotGeneration;
};

} // namespace engine
