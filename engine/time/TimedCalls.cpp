/*
 * Holds pending calls in a vector sorted by due time and then by order of adding, and runs those
 * that are due. Add and the cancelling methods keep that order, and Fire relies on it to take the
 * earliest call first.
 */
#include "engine/time/TimedCalls.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double dueEpsilon = 1e-6;
}

void TimedCalls::Add(const void* owner, const std::string& name, std::function<void()> call, double due) {
    Call entry{owner, name, std::move(call), due, nextSequence++};
    // The new entry has the highest sequence, so it lands behind calls with the same due time: two
    // calls due at 2.0 fire in the order they were added.
    auto later = std::upper_bound(calls.begin(), calls.end(), entry, [](const Call& a, const Call& b) {
        return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
    });
    calls.insert(later, std::move(entry));
}

void TimedCalls::Cancel(const void* owner, const std::string& name) {
    std::erase_if(calls, [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void TimedCalls::CancelAll(const void* owner) {
    std::erase_if(calls, [&](const Call& c) { return c.owner == owner; });
}

bool TimedCalls::IsPending(const void* owner, const std::string& name) const {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void TimedCalls::Fire(double now) {
    const uint64_t firstNew = nextSequence;
    // Calls added meanwhile may sort before ones already due: skip them, do not stop at them.
    // Searched afresh after each call, which may add or cancel anything.
    const double until = now + dueEpsilon;
    // Also matches the first older call that is not due yet, which ends the loop, since the older
    // calls behind it are due no sooner.
    auto next = [&](const Call& c) { return c.due > until || c.sequence < firstNew; };
    for (auto it = std::find_if(calls.begin(), calls.end(), next); it != calls.end() && it->due <= until;
         it = std::find_if(calls.begin(), calls.end(), next)) {
        // The call is moved out and its entry erased before it runs, because it may change the
        // vector and invalidate the iterator. It no longer counts as pending while it runs.
        std::function<void()> call = std::move(it->call);
        calls.erase(it);
        if (call) call();
    }
}

} // namespace engine
