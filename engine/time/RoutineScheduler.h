#pragma once

#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

#include <memory>
#include <vector>

namespace engine {

// Steps every running routine once a frame. Entries are recycled, and the
// active list only grows, so steady play does not allocate here.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Routine routine, const void* owner);
    void Stop(RoutineId id);
    // Stops it only when it belongs to this owner.
    void Stop(RoutineId id, const void* owner);
    void StopAll(const void* owner);
    void StopEverything();
    bool IsRunning(RoutineId id) const;
    int RunningCount() const;

    // Resumes the routines whose wait is over; the frame's routine phase.
    void Step();

    // The wait record of the routine being resumed now (for the awaiters).
    static WaitState* CurrentWait();
    static const Clock* CurrentClock();

private:
    struct Entry {
        RoutineId id = 0;
        const void* owner = nullptr;
        std::coroutine_handle<> root;
        WaitState wait;
        bool running = false;
        bool stopRequested = false;
        bool Finished() const { return !root; }
    };

    Entry& Acquire();
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Compact();

    const Clock& clock;
    std::vector<std::unique_ptr<Entry>> storage;
    std::vector<Entry*> freeEntries;
    std::vector<Entry*> active;
    RoutineId nextId = 1;
    int stepping = 0;
};

} // namespace engine
