#pragma once

#include "platform/gl/GlApi.h"

#include <array>
#include <chrono>

namespace engine {
class World;
}

namespace platform {

// How long frames take to draw, measured without making the frame wait: a GL timer query around
// each frame, read back once the driver has its result (a frame or more later); in a browser the
// EXT_disjoint_timer_query_webgl2 extension's, where the browser offers it. A browser without it
// gets the interval between animation frames instead: a frame that misses the display's rate is a
// slow frame (its interval is its cost), one that keeps it costs its own script time. In a browser
// nothing here waits for the GPU: a finish there is a round trip to the GPU process that stops the
// page's script and throws away the overlap of script and drawing.
// A desktop driver with no timer queries has one frame in `sampleEvery` finished and timed instead.
// On a software rasteriser every frame is finished and timed: its drawing is the processor's work
// from the first call on, which its timer queries leave mostly out (they cover a part of the
// rasterising only), and the swap waits for the finished frame anyway, so finishing it first costs
// nothing. Each result goes to the world as a device event (DeviceEvents::Drawn, so a recording keeps
// it) with the RenderQuality step the frame was drawn at.
class GlFrameTimer {
public:
    static constexpr int sampleEvery = 8;
    // A result longer than this is the driver's mistake (seen once from a first query), or a frame
    // interval that spans a hidden page, not a frame.
    static constexpr double longestMs = 1000.0;
    // An animation frame this many times the shortest recent interval missed the display's rate.
    static constexpr double missedRateFactor = 1.5;

    enum class Method { queries, finishSampled, frameInterval };

    GlFrameTimer() = default;
    ~GlFrameTimer();
    GlFrameTimer(const GlFrameTimer&) = delete;
    GlFrameTimer& operator=(const GlFrameTimer&) = delete;

    void Init(bool softwareRasteriser);
    bool usesQueries() const { return method == Method::queries; }
    Method how() const { return method; }
    // Hands over the results that came in, then starts timing this frame when a query is free.
    void Begin(engine::World& world, int step);
    // counted false: the frame did first-time work (a shader compiled, a mesh uploaded), which says
    // nothing about what the next frames will cost; its time is dropped.
    void End(engine::World& world, bool counted);

    // The frame-interval rule, apart from the clock: the cost of a frame drawn in scriptMs that the
    // next animation frame followed after intervalMs, given the shortest recent interval.
    static double IntervalCost(double intervalMs, double shortestMs, double scriptMs);

private:
    struct Slot {
        GLuint query = 0;
        int step = 0;
        bool pending = false;
        bool counted = true;
    };
    using Clock = std::chrono::steady_clock;
    void Collect(engine::World& world);
    void BeginInterval(engine::World& world, int step);

    // Four in flight: a software rasteriser or a GPU a few frames behind still finds one free.
    std::array<Slot, 4> slots{};
    int next = 0; // the slot of the next query, and the oldest pending one
    Method method = Method::finishSampled;
    bool open = false;
    int every = sampleEvery;
    int frame = 0;
    Clock::time_point startedAt;
    int startedStep = 0;

    // The frame-interval method: the last frame's start, script time and whether it counts, and
    // the recent intervals (the shortest of them is the display's rate).
    std::array<double, 64> intervals{};
    int intervalCount = 0;
    bool lastCounted = false;
    double lastScriptMs = 0.0;
    Clock::time_point lastStart;
};

} // namespace platform
