#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Calls scheduled by name on game time. Several pending calls of one name
// each fire; cancelling a name drops all of them.
class TimedCalls {
public:
    TimedCalls() { calls.reserve(64); }

    void Add(const void* owner, const std::string& name, std::function<void()> call, double due);
    void Cancel(const void* owner, const std::string& name);
    void CancelAll(const void* owner);
    bool IsPending(const void* owner, const std::string& name) const;
    int PendingCount() const { return static_cast<int>(calls.size()); }

    // Fires the calls due at `now`, earliest first; calls added meanwhile wait for the next frame.
    void Fire(double now);

private:
    struct Call {
        const void* owner;
        std::string name;
        std::function<void()> call;
        double due;
        uint64_t sequence;
    };
    std::vector<Call> calls; // sorted by (due, sequence)
    uint64_t nextSequence = 0;
};

} // namespace engine
