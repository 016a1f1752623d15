/*
 * Passes texts from the calling thread to a writing thread through two slots, pending and
 * inFlight, guarded by one mutex. Request fills pending, Loop moves it out, and Run holds it in
 * inFlight while the write function works. KeepUp and Wait sleep on the same condition variable
 * until those slots are new enough or empty. Without a thread, Request calls Run itself.
 */
#include "engine/settings/SettingsWriter.h"

#include <utility>

namespace engine {

SettingsWriter::SettingsWriter(WriteFunction writeFunction, bool threaded) : write(std::move(writeFunction)) {
    if (threaded && Threads()) thread = std::thread([this] { Loop(); });
}

SettingsWriter::~SettingsWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
}

void SettingsWriter::Request(std::string text, bool syncFolder) {
    std::unique_lock lock(mutex);
    if (pending) {
        // The since of the waiting job is left as it is, so its age still counts from the oldest
        // request merged into it.
        pending->text = std::move(text);
        pending->syncFolder = pending->syncFolder || syncFolder;
    } else {
        pending = Job{std::move(text), syncFolder, std::nullopt};
    }
    if (!thread.joinable()) {
        Job job = std::move(*pending);
        pending.reset();
        Run(std::move(job), lock);
        return;
    }
    lock.unlock();
    changed.notify_all();
}

void SettingsWriter::Run(Job job, std::unique_lock<std::mutex>& lock) {
    inFlight = std::move(job);
    // The lock is released for the write, so Request can fill pending meanwhile.
    lock.unlock();
    std::string outcome = write(inFlight->text, inFlight->syncFolder);
    lock.lock();
    inFlight.reset();
    outcomes.push_back(std::move(outcome));
    ++writes;
}

void SettingsWriter::Loop() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return pending || stopping; });
        if (!pending) return; // stopping, with nothing left to write
        Job job = std::move(*pending);
        pending.reset();
        Run(std::move(job), lock);
        changed.notify_all();
    }
}

// A bound reached is a bound kept: the slack keeps a sum of 1/60 s frames from landing a hair short.
bool SettingsWriter::Behind(double playSeconds) const {
    // A job stamped at 10.0 makes KeepUp(10.25) wait; one without a since does not count.
    for (const std::optional<Job>* job : {&inFlight, &pending})
        if (*job && (*job)->since && playSeconds - *(*job)->since + 1e-9 >= maxBehindSeconds) return true;
    return false;
}

void SettingsWriter::KeepUp(double playSeconds) {
    std::unique_lock lock(mutex);
    for (std::optional<Job>* job : {&inFlight, &pending})
        if (*job && !(*job)->since) (*job)->since = playSeconds;
    changed.wait(lock, [&] { return !Behind(playSeconds); });
}

void SettingsWriter::Wait() {
    std::unique_lock lock(mutex);
    // Both slots are checked because a job leaves pending before its write starts.
    changed.wait(lock, [this] { return !pending && !inFlight; });
}

std::vector<std::string> SettingsWriter::TakeOutcomes() {
    std::lock_guard lock(mutex);
    return std::exchange(outcomes, {});
}

int SettingsWriter::writesMade() const {
    std::lock_guard lock(mutex);
    return writes;
}

} // namespace engine
