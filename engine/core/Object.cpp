/*
 * Gives each Object a slot in a shared table on construction and takes it back on destruction,
 * reusing the most recently freed slot first.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
using Slot = ObjectSlot;

struct SlotTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty: a default Ref points there
    std::vector<uint32_t> freeSlots;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}
} // namespace

Object::Object() {
    auto& table = Table();
    if (table.freeSlots.empty()) {
        table.slots.push_back(Slot{});
        slotIndex = static_cast<uint32_t>(table.slots.size() - 1);
        // push_back may move the slots, so the pointer that Lookup reads must follow; reusing a
        // slot moves nothing.
        slots = table.slots.data();
        slotCount = static_cast<uint32_t>(table.slots.size());
    } else {
        slotIndex = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    Slot& slot = table.slots[slotIndex];
    slot.object = this;
    slotGeneration = slot.generation;
}

Object::~Object() {
    auto& table = Table();
    Slot& slot = table.slots[slotIndex];
    slot.object = nullptr;
    // A Ref holding generation 1 no longer matches once this makes it 2.
    ++slot.generation;
    table.freeSlots.push_back(slotIndex);
}

} // namespace engine
