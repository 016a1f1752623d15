/*
 * Counts the processors in the process's affinity mask and exports that number, raised to the
 * minimum (2 gives 4, 6 gives 6), leaving the environment alone if the mask can't be read.
 */
#include "platform/gl/GlRasteriserThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace platform {

void GlRasteriserThreads::MatchAffinity() {
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) return;
    const int count = CPU_COUNT(&allowed);
    if (count > 0) setenv("LP_NUM_THREADS", std::to_string(std::max(count, fewestThreads)).c_str(), 0);
}

} // namespace platform
