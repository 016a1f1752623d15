/*
 * Plays a time-ordered list of finger and back key steps into an Input. The adding calls insert
 * into the list and Apply walks it with the next index, so a step is reported once and stays
 * stored until Clear. Taps and back key presses leave a flag behind that the following Apply turns
 * into the release.
 */
#include "engine/input/InputScript.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times are sums of float steps: a step laid on a frame's time must not slip to the next frame.
constexpr double dueSlack = 1e-6;
} // namespace

InputScript& InputScript::PressAt(double time, float x, float y) { return Add(time, Kind::press, {x, y}); }

InputScript& InputScript::ReleaseAt(double time) { return Add(time, Kind::releaseWhereItIs); }

InputScript& InputScript::ReleaseAt(double time, float x, float y) {
    return Add(time, Kind::release, {x, y});
}

InputScript& InputScript::TapAt(double time, float x, float y) { return Add(time, Kind::tap, {x, y}); }

InputScript& InputScript::HoldBetween(double start, double end, float x, float y) {
    PressAt(start, x, y);
    // An end before the start is moved to the start, and equal times keep insertion order, so the
    // release still follows the press.
    return ReleaseAt(std::max(start, end), x, y);
}

InputScript& InputScript::BackKeyAt(double time) { return Add(time, Kind::backKey); }

void InputScript::Apply(Input& input, double time) {
    // Releases owed from the previous Apply go first: a second tap due now then starts from a
    // lifted finger, where Input would otherwise ignore its press as no change.
    if (releasePointer) input.ReportPointer(false, fingerAt);
    if (releaseBack) input.ReportKey(KeyCode::escape, false);
    releasePointer = releaseBack = false;
    for (; next < steps.size() && steps[next].time <= time + dueSlack; ++next) Report(input, steps[next]);
}

void InputScript::Step(World& world, double unscaledDeltaTime) {
    Apply(world.input(), world.clock().realtimeAsDouble() + unscaledDeltaTime);
    world.Step(unscaledDeltaTime);
}

void InputScript::Clear() {
    steps.clear();
    next = 0;
    releasePointer = releaseBack = false;
}

InputScript& InputScript::Add(double time, Kind kind, glm::vec2 position) {
    // Only among the steps still to come, so one added for a past time runs at the next Apply.
    auto at = std::upper_bound(steps.begin() + static_cast<std::ptrdiff_t>(next), steps.end(), time,
                               [](double t, const Entry& e) { return t < e.time; });
    steps.insert(at, Entry{time, kind, position});
    return *this;
}

void InputScript::Report(Input& input, const Entry& entry) {
    switch (entry.kind) {
    case Kind::press:
    case Kind::tap:
        fingerAt = entry.position;
        input.ReportPointer(true, fingerAt);
        // The "or" keeps a release owed by an earlier tap when a plain press comes due in the same
        // Apply.
        releasePointer = releasePointer || entry.kind == Kind::tap;
        break;
    case Kind::release:
        fingerAt = entry.position;
        input.ReportPointer(false, fingerAt);
        break;
    case Kind::releaseWhereItIs: input.ReportPointer(false, fingerAt); break;
    case Kind::backKey:
        input.ReportKey(KeyCode::escape, true);
        releaseBack = true;
        break;
    }
}

} // namespace engine
