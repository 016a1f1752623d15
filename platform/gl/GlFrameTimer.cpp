#include "platform/gl/GlFrameTimer.h"

#include "engine/input/DeviceEvents.h"

namespace platform {

namespace {

#ifdef __EMSCRIPTEN__
// WebGL 2 has timer queries only as an extension; Init never turns them on there.
constexpr GLenum timeElapsed = 0;
GLuint64 Nanoseconds(GLuint) { return 0; }
#else
constexpr GLenum timeElapsed = GL_TIME_ELAPSED;
GLuint64 Nanoseconds(GLuint query) {
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &nanoseconds);
    return nanoseconds;
}
#endif

} // namespace

GlFrameTimer::~GlFrameTimer() {
    for (Slot& slot : slots)
        if (slot.query) glDeleteQueries(1, &slot.query);
}

void GlFrameTimer::Init(bool softwareRasteriser) {
    every = softwareRasteriser ? 1 : sampleEvery;
    // Desktop GL has them from 3.3 on (the renderer asks for no less); GL ES 3.0 and WebGL 2 do not.
    queries = !softwareRasteriser && epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
    if (!queries) return;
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
        const double ms = static_cast<double>(Nanoseconds(slot.query)) * 1e-6;
        if (slot.counted && ms < longestMs)
            engine::DeviceEvents::Apply(world,
                                        engine::DeviceEvents::Drawn(static_cast<float>(ms), slot.step));
    }
}

void GlFrameTimer::Begin(engine::World& world, int step) {
    open = false;
    if (queries) {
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
    startedAt = std::chrono::steady_clock::now();
    startedStep = step;
    open = true;
}

void GlFrameTimer::End(engine::World& world, bool counted) {
    if (!open) return;
    open = false;
    if (queries) {
        glEndQuery(timeElapsed);
        slots[static_cast<size_t>(next)].pending = true;
        slots[static_cast<size_t>(next)].counted = counted;
        next = (next + 1) % static_cast<int>(slots.size());
        return;
    }
    glFinish();
    if (!counted) return;
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - startedAt;
    engine::DeviceEvents::Apply(world,
                                engine::DeviceEvents::Drawn(static_cast<float>(spent.count()), startedStep));
}

} // namespace platform
