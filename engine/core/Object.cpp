#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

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
    ++slot.generation;
    table.freeSlots.push_back(slotIndex);
}

Object* Object::Lookup(uint32_t index, uint32_t generation) {
    auto& table = Table();
    if (index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

} // namespace engine
