#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made by this process so far (counted by a replacing operator new).
uint64_t AllocationCount();

} // namespace bench
