#include "platform/gl/GlFrameTimer.h"

#include "engine/input/DeviceEvents.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#define GL_GLEXT_PROTOTYPES // the extension's entry points, which emscripten provides
#include <GLES2/gl2ext.h>
#include <emscripten.h>
#endif

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
constexpr GLenum timeElapsed = GL_TIME_ELAPSED_EXT;
GLuint64 Nanoseconds(GLuint query) {
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64vEXT(query, GL_QUERY_RESULT, &nanoseconds);
    return nanoseconds;
}
// The results of a query that spans a disjoint event (the GPU's clock reset, a power change) are
// meaningless; the flag is kept by the browser's side, so reading it is no round trip.
bool Disjoint() {
    GLint disjoint = 0;
    glGetIntegerv(GL_GPU_DISJOINT_EXT, &disjoint);
    return disjoint != 0;
}
// Only the WebGL 2 extension: emscripten reads WebGL 2 queries with getQueryParameter.
EM_JS(int, tarvik_has_timer_queries, (), {
    return (typeof GLctx !== "undefined" && GLctx && GLctx.getExtension("EXT_disjoint_timer_query_webgl2")) ? 1 : 0;
});
#else
constexpr GLenum timeElapsed = GL_TIME_ELAPSED;
GLuint64 Nanoseconds(GLuint query) {
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
    return nanoseconds;
}
bool Disjoint() { return false; }
#endif

} // namespace

GlFrameTimer::~GlFrameTimer() {
    for (Slot& slot : slots)
        if (slot.query) glDeleteQueries(1, &slot.query);
}

void GlFrameTimer::Init(bool softwareRasteriser) {
    every = softwareRasteriser ? 1 : sampleEvery;
#ifdef __EMSCRIPTEN__
    method = tarvik_has_timer_queries() ? Method::queries : Method::frameInterval;
#else
    // Desktop GL has them from 3.3 on (the renderer asks for no less); GL ES 3.0 does not.
    method = !softwareRasteriser && epoxy_is_desktop_gl() && epoxy_gl_version() >= 33 ? Method::queries
                                                                                     : Method::finishSampled;
#endif
    if (method != Method::queries) return;
    for (Slot& slot : slots) glGenQueries(1, &slot.query);
}

void GlFrameTimer::Collect(engine::World& world) {
    // Results come in the order the frames were drawn: stop at the first that is not ready.
    for (size_t n = 0; n < slots.size(); ++n) {
        Slot& slot = slots[(static_cast<size_t>(next) + n) % slots.size()];
        if (!slot.pending) continue;
        GLuint ready = GL_FALSE;
        glGetQueryObjectuiv(slot.query, GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) return;
        slot.pending = false;
        if (Disjoint()) continue;
        const double ms = static_cast<double>(Nanoseconds(slot.query)) * 1e-6;
        if (slot.counted && ms < longestMs)
            engine::DeviceEvents::Apply(world,
                                        engine::DeviceEvents::Drawn(static_cast<float>(ms), slot.step));
    }
}

double GlFrameTimer::IntervalCost(double intervalMs, double shortestMs, double scriptMs) {
    return intervalMs > shortestMs * missedRateFactor ? intervalMs : scriptMs;
}

void GlFrameTimer::BeginInterval(engine::World& world, int step) {
    const Clock::time_point now = Clock::now();
    if (open) { // the frame before: its interval ends here
        const double interval = std::chrono::duration<double, std::milli>(now - lastStart).count();
        if (interval < longestMs) {
            intervals[static_cast<size_t>(intervalCount++ % static_cast<int>(intervals.size()))] = interval;
            const size_t filled = std::min(static_cast<size_t>(intervalCount), intervals.size());
            const double shortest = *std::min_element(intervals.begin(), intervals.begin() + static_cast<long>(filled));
            if (lastCounted)
                engine::DeviceEvents::Apply(world, engine::DeviceEvents::Drawn(
                                                       static_cast<float>(IntervalCost(interval, shortest, lastScriptMs)),
                                                       startedStep));
        }
    }
    lastStart = now;
    startedStep = step;
    open = true;
}

void GlFrameTimer::Begin(engine::World& world, int step) {
    if (method == Method::frameInterval) return BeginInterval(world, step);
    open = false;
    if (method == Method::queries) {
        Collect(world);
        Slot& slot = slots[static_cast<size_t>(next)];
        if (slot.pending)
            return; // the driver is further behind than the slots reach: this frame goes untimed
        slot.step = step;
        glBeginQuery(timeElapsed, slot.query);
        open = true;
        return;
    }
    if (++frame % every != 0) return;
    // Nothing of the last frame may be left in the pipeline, or this one's time would include it.
    glFinish();
    startedAt = Clock::now();
    startedStep = step;
    open = true;
}

void GlFrameTimer::End(engine::World& world, bool counted) {
    if (method == Method::frameInterval) {
        lastCounted = counted;
        lastScriptMs = std::chrono::duration<double, std::milli>(Clock::now() - lastStart).count();
        return;
    }
    if (!open) return;
    open = false;
    if (method == Method::queries) {
        glEndQuery(timeElapsed);
        slots[static_cast<size_t>(next)].pending = true;
        slots[static_cast<size_t>(next)].counted = counted;
        next = (next + 1) % static_cast<int>(slots.size());
        return;
    }
    glFinish();
    if (!counted) return;
    const std::chrono::duration<double, std::milli> spent = Clock::now() - startedAt;
    engine::DeviceEvents::Apply(world,
                                engine::DeviceEvents::Drawn(static_cast<float>(spent.count()), startedStep));
}

} // namespace platform
