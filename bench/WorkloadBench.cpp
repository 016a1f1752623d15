/*
 * Times the synthetic workload scene at a fixed step of 1/60 s and reports the mean cost per frame
 * and the contacts counted.
 */
#include "bench/Report.h"
#include "bench/Suites.h"
#include "bench/WorkloadScene.h"

#include <chrono>

namespace bench {

void RunWorkloadSuite() {
    constexpr double step = 1.0 / 60.0;
    engine::World world;
    WorkloadScene scene(world);
    for (int i = 0; i < 60; ++i) world.Step(step);
    // The 60 steps above are warm-up; clearing here limits the count to the 3600 timed frames.
    scene.contacts = 0;
    constexpr int frames = 3600;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world.Step(step);
    auto end = std::chrono::steady_clock::now();
    double us = std::chrono::duration<double, std::micro>(end - start).count();
    Figure("workload_us_per_frame", us / frames, "us");
    Figure("workload_contacts", scene.contacts, "contacts");
}

} // namespace bench
