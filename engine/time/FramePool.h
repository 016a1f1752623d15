#pragma once

#include <cstddef>

namespace engine {

// Recycles coroutine frames by size class so that steady play, which starts
// the same few routines over and over, does not reach the heap.
class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size);
    // Blocks taken from the heap so far (for tests and benchmarks).
    static std::size_t HeapAllocations();
};

} // namespace engine
