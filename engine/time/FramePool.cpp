/*
 * Keeps freed blocks in one list for each 64-byte size class and hands them out again, going to
 * the heap when a list is empty or the size is too large for the classes. Allocate and Free each
 * work out the class from the size, so a block must come back with the size it was requested with.
 */
#include "engine/time/FramePool.h"

#include <array>
#include <new>
#include <vector>

namespace engine {

namespace {
constexpr std::size_t granularity = 64;
constexpr std::size_t classes = 64; // frames up to 4 KiB are pooled

struct Pools {
    std::array<std::vector<void*>, classes> freeBlocks;
    std::size_t heapAllocations = 0;
    ~Pools() {
        for (auto& list : freeBlocks)
            for (void* block : list) ::operator delete(block);
    }
};

Pools& GetPools() {
    static Pools pools;
    return pools;
}

// Rounds up, so 1 to 64 bytes give class 1 and 65 bytes give class 2.
std::size_t ClassOf(std::size_t size) { return (size + granularity - 1) / granularity; }
} // namespace

void* FramePool::Allocate(std::size_t size) {
    Pools& pools = GetPools();
    std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= classes) {
        ++pools.heapAllocations;
        return ::operator new(size);
    }
    auto& list = pools.freeBlocks[sizeClass];
    if (!list.empty()) {
        void* block = list.back();
        list.pop_back();
        return block;
    }
    ++pools.heapAllocations;
    list.reserve(16); // so that returning blocks later does not allocate
    // The block gets the full size of its class, not just size, because it may later serve a
    // larger request of the same class.
    return ::operator new(sizeClass * granularity);
}

void FramePool::Free(void* block, std::size_t size) {
    std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= classes) {
        ::operator delete(block);
        return;
    }
    GetPools().freeBlocks[sizeClass].push_back(block);
}

std::size_t FramePool::HeapAllocations() { return GetPools().heapAllocations; }

} // namespace engine
