#pragma once

#include "platform/gl/GlApi.h"

#include <array>
#include <chrono>

namespace engine {
class World;
}

namespace platform {

// How long frames take to draw, measured without making the frame wait: a GL timer query around
// each frame, read back once the driver has its result (a frame or more later). Where the driver has
// no timer queries, one frame in `sampleEvery` is finished and timed instead. On a software
// rasteriser every frame is finished and timed: its drawing is the processor's work from the first
// call on, which its timer queries leave mostly out (they cover a part of the rasterising only), and
// the swap waits for the finished frame anyway, so finishing it first costs nothing. Each result goes
// to the world as a device event (DeviceEvents::Drawn, so a recording keeps it) with the RenderQuality
// step the frame was drawn at.
class GlFrameTimer {
public:
    static constexpr int sampleEvery = 8;
    // A result longer than this is the driver's mistake (seen once from a first query), not a frame.
    static constexpr double longestMs = 1000.0;

    GlFrameTimer() = default;
    ~GlFrameTimer();
    GlFrameTimer(const GlFrameTimer&) = delete;
    GlFrameTimer& operator=(const GlFrameTimer&) = delete;

    void Init(bool softwareRasteriser);
    bool usesQueries() const { return queries; }
    // Hands over the results that came in, then starts timing this frame when a query is free.
    void Begin(engine::World& world, int step);
    // counted false: the frame did first-time work (a shader compiled, a mesh uploaded), which says
    // nothing about what the next frames will cost; its time is dropped.
    void End(engine::World& world, bool counted);

private:
    struct Slot {
        GLuint query = 0;
        int step = 0;
        bool pending = false;
        bool counted = true;
    };
    void Collect(engine::World& world);

    // Four in flight: a software rasteriser or a GPU a few frames behind still finds one free.
    std::array<Slot, 4> slots{};
    int next = 0; // the slot of the next query, and the oldest pending one
    bool queries = false;
    bool open = false;
    int every = sampleEvery;
    int frame = 0;
    std::chrono::steady_clock::time_point startedAt;
    int startedStep = 0;
};

} // namespace platform
