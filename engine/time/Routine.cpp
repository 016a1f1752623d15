#include "engine/time/Routine.h"

#include "engine/time/RoutineScheduler.h"

namespace engine {

namespace {
// Tolerance so that a wait of k frames at a fixed step is not lost to rounding.
constexpr double waitEpsilon = 1e-6;

void Suspend(std::coroutine_handle<> h, WaitKind kind, double until) {
    WaitState* wait = RoutineScheduler::CurrentWait();
    if (!wait) return; // resumed outside the scheduler: it simply stays suspended
    wait->kind = kind;
    // A wait until 2.0 is thus due from 1.999999 on.
    wait->until = until - waitEpsilon;
    wait->leaf = h;
    // Step skips the routine until the clock's frame count has passed this one.
    if (const Clock* clock = RoutineScheduler::CurrentClock()) wait->frame = clock->frameCount();
}
} // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    std::coroutine_handle<> caller = finished.promise().continuation;
    // A root has no caller. The no-op handle returns control to the scheduler's Resume, which then
    // finds the root done and destroys it.
    if (!caller) return std::noop_coroutine();
    if (WaitState* wait = RoutineScheduler::CurrentWait()) wait->leaf = caller;
    return caller;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<> caller) noexcept {
    // Must be set before the child runs, since its FinalAwaiter reads it to find the way back.
    child.promise().continuation = caller;
    if (WaitState* wait = RoutineScheduler::CurrentWait()) wait->leaf = child;
    return child;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const noexcept { Suspend(h, WaitKind::nextFrame, 0.0); }

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const noexcept {
    const Clock* clock = RoutineScheduler::CurrentClock();
    Suspend(h, WaitKind::gameTime, (clock ? clock->timeAsDouble() : 0.0) + seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const noexcept {
    const Clock* clock = RoutineScheduler::CurrentClock();
    Suspend(h, WaitKind::realTime, (clock ? clock->realtimeAsDouble() : 0.0) + seconds);
}

// Written as do-while: clang 14 crashes splitting the plain while loop's coroutine at -O2 and above.
Routine WaitUntil(std::function<bool()> condition) {
    if (condition()) co_return;
    do {
        co_await NextFrame();
    } while (!condition());
}

} // namespace engine
