/*
 * Measures the engine in two ways: time per iteration through the benchmark library, and heap
 * allocations per frame through a plain counted loop. Each measurement builds its own world and
 * steps it for a while before measuring, so that start-up work stays out of the figures.
 * RunEngineSuite registers the timed functions, runs them, then counts allocations.
 */
#include "bench/AllocationCounter.h"
#include "bench/EngineFrameScene.h"
#include "bench/FigureReporter.h"
#include "bench/PhysicsScene.h"
#include "bench/Report.h"
#include "bench/Suites.h"
#include "engine/physics/PhysicsWorld.h"

#include <chrono>

namespace bench {

namespace {
constexpr double frameStep = 1.0 / 60.0;

void EngineFrame(benchmark::State& state) {
    engine::World world;
    BuildEngineFrameScene(world);
    for (int i = 0; i < 60; ++i) world.Step(frameStep);
    for (auto _ : state) world.Step(frameStep);
}

// Only the physics phase is timed: moving the volumes is the scene's work, not the engine's.
void PhysicsStep(benchmark::State& state) {
    engine::World world;
    PhysicsScene scene(world);
    for (int i = 0; i < 60; ++i) {
        scene.Move(frameStep);
        world.physics().Step();
    }
    for (auto _ : state) {
        scene.Move(frameStep);
        auto start = std::chrono::steady_clock::now();
        world.physics().Step();
        auto end = std::chrono::steady_clock::now();
        // Hands over the measured span alone. It takes effect because the benchmark is registered
        // with UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// Steady state of both scenes together: nothing in a frame should reach the heap.
void AllocationsPerFrame() {
    engine::World world;
    BuildEngineFrameScene(world);
    PhysicsScene scene(world);
    for (int i = 0; i < 300; ++i) {
        scene.Move(frameStep);
        world.Step(frameStep);
    }
    constexpr int frames = 600;
    // The counter covers the whole process, so it is read right around the loop: a difference of
    // 1200 over 600 frames gives 2.
    uint64_t before = AllocationCount();
    for (int i = 0; i < frames; ++i) {
        scene.Move(frameStep);
        world.Step(frameStep);
    }
    Figure("allocs_per_frame", static_cast<double>(AllocationCount() - before) / frames, "allocs");
}
} // namespace

void RunEngineSuite() {
    benchmark::RegisterBenchmark("engine_frame_us", EngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
    benchmark::RegisterBenchmark("physics_step_us", PhysicsStep)
        ->Unit(benchmark::kMicrosecond)
        ->UseManualTime()
        ->MinTime(1.0);
    // This also empties the registry, so a later suite does not run these two again.
    RunRegisteredBenchmarks();
    AllocationsPerFrame();
}

} // namespace bench
