/*
 * Runs routines from start to end: Start resumes a routine at once up to its first wait, Step
 * resumes it whenever that wait is over, and Finish destroys its frame. While a routine runs, its
 * wait record and the clock are published through two file-level pointers that the awaiters read.
 * Finished entries stay in the active list until Compact moves them to the free list, so the list
 * never shrinks under a running Step.
 */
#include "engine/time/RoutineScheduler.h"

#include <algorithm>

namespace engine {

namespace {
WaitState* currentWait = nullptr;
const Clock* currentClock = nullptr;
} // namespace

RoutineScheduler::RoutineScheduler(const Clock& c) : clock(c) { active.reserve(64); }

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

WaitState* RoutineScheduler::CurrentWait() { return currentWait; }
const Clock* RoutineScheduler::CurrentClock() { return currentClock; }

RoutineScheduler::Entry& RoutineScheduler::Acquire() {
    // Entries are allocated singly, so their addresses hold while the vectors grow; a running
    // routine's record is reached through such a pointer.
    if (freeEntries.empty()) {
        storage.push_back(std::make_unique<Entry>());
        freeEntries.push_back(storage.back().get());
    }
    Entry* entry = freeEntries.back();
    freeEntries.pop_back();
    *entry = Entry{};
    active.push_back(entry);
    return *entry;
}

// Returns 0 when there is nothing to start. A routine that ends before its first wait still gets
// an id, for which IsRunning is then false.
RoutineId RoutineScheduler::Start(Routine routine, const void* owner) {
    if (!routine.Valid()) return 0;
    Entry& entry = Acquire();
    entry.id = nextId++;
    entry.owner = owner;
    entry.root = routine.Release();
    // Until a nested routine takes over, the root itself is the one to resume.
    entry.wait.leaf = entry.root;
    RoutineId id = entry.id;
    Resume(entry);
    return id;
}

// Runs the routine until it waits or ends. Nested starts save and restore
// the current record, so a routine may start another from inside itself.
void RoutineScheduler::Resume(Entry& entry) {
    WaitState* previousWait = currentWait;
    const Clock* previousClock = currentClock;
    currentWait = &entry.wait;
    currentClock = &clock;
    entry.running = true;
    entry.wait.kind = WaitKind::none;
    // The leaf may be a nested child; when it ends, control passes on to its caller within this
    // same call.
    entry.wait.leaf.resume();
    entry.running = false;
    currentWait = previousWait;
    currentClock = previousClock;
    if (entry.stopRequested || entry.root.done()) Finish(entry);
}

void RoutineScheduler::Finish(Entry& entry) {
    // The handle is cleared before the destroy, so code run by destructors in the frame already
    // sees this entry as finished. Nested routines go with the root, as each is owned by the frame
    // that awaits it.
    if (!entry.root) return;
    std::coroutine_handle<> root = std::exchange(entry.root, {});
    root.destroy();
}

void RoutineScheduler::Stop(RoutineId id) { Stop(id, nullptr); }

// A null owner matches whatever owner the entry has, which is how the one-argument form works.
void RoutineScheduler::Stop(RoutineId id, const void* owner) {
    if (id == 0) return;
    for (Entry* entry : active)
        if (entry->id == id && !entry->Finished() && (!owner || entry->owner == owner)) {
            // A routine that stops itself is destroyed once it has suspended.
            if (entry->running)
                entry->stopRequested = true;
            else
                Finish(*entry);
            return;
        }
}

void RoutineScheduler::StopAll(const void* owner) {
    // Goes by index because destroying a frame can run code that starts routines and so grows the
    // list.
    for (size_t i = 0; i < active.size(); ++i) {
        Entry* entry = active[i];
        if (entry->owner != owner || entry->Finished()) continue;
        if (entry->running)
            entry->stopRequested = true;
        else
            Finish(*entry);
    }
}

void RoutineScheduler::StopEverything() {
    for (size_t i = 0; i < active.size(); ++i) Finish(*active[i]);
    // Compacting inside a step would shift entries under its loop; the outermost Step does it at
    // its end instead.
    if (stepping == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const Entry* entry : active)
        if (entry->id == id) return !entry->Finished();
    return false;
}

int RoutineScheduler::RunningCount() const {
    int count = 0;
    for (const Entry* entry : active) count += entry->Finished() ? 0 : 1;
    return count;
}

void RoutineScheduler::Step() {
    ++stepping;
    const uint64_t frame = clock.frameCount();
    const size_t count = active.size(); // routines started during the step wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *active[i];
        // A routine that suspended in frame 7 is passed over for the rest of frame 7 and looked at
        // again from frame 8.
        if (entry.Finished() || entry.running || entry.wait.frame >= frame) continue;
        bool due = false;
        switch (entry.wait.kind) {
        // The kind is still none when a routine suspended through something other than the
        // awaiters in Routine.cpp; it resumes at the next step that looks at it.
        case WaitKind::none:
        case WaitKind::nextFrame: due = true; break;
        case WaitKind::gameTime: due = clock.timeAsDouble() >= entry.wait.until; break;
        case WaitKind::realTime: due = clock.realtimeAsDouble() >= entry.wait.until; break;
        }
        if (due) Resume(entry);
    }
    --stepping;
    if (stepping == 0) Compact();
}

void RoutineScheduler::Compact() {
    auto finished = [this](Entry* entry) {
        if (!entry->Finished()) return false;
        freeEntries.push_back(entry);
        return true;
    };
    // Survivors keep their order, so routines go on being stepped in the order they were started.
    // Storage still owns the entries moved to the free list.
    active.erase(std::remove_if(active.begin(), active.end(), finished), active.end());
}

} // namespace engine
