#pragma once

namespace platform {

// Mesa's software rasteriser starts one thread per processor of the machine, not per processor the
// process may run on: pinned to two cores of fifteen, fifteen threads fight over two. Before the
// first GL context, this asks it for as many threads as the process has processors, unless the
// user has chosen a number (LP_NUM_THREADS). Hardware drivers ignore the setting.
class GlRasteriserThreads {
public:
    static void MatchAffinity();
};

} // namespace platform
