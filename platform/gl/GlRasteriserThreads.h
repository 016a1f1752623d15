#pragma once

namespace platform {

// Mesa's software rasteriser starts one thread per processor of the machine, not per processor the
// process may run on: pinned to two cores of fifteen, fifteen threads fight over two. Before the
// first GL context, this asks it for as many threads as the process has processors, but never
// fewer than four, unless the user has chosen a number (LP_NUM_THREADS). On two cores, two threads
// left the frame waiting whenever the game or the X server took one of them (the slowest frames
// took twice as long as with four). Hardware drivers ignore the setting.
class GlRasteriserThreads {
public:
    static constexpr int fewestThreads = 4;
    static void MatchAffinity();
};

} // namespace platform
