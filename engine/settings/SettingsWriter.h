#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// Writes the settings file off the frame: the frame hands over the text and goes on, and a thread of
// the writer's own replaces the file (on flash one synced write can take tens of milliseconds, a
// stutter the player sees). Requests coalesce: one write is in flight at a time and only the newest
// text waits behind it, so a burst of saves costs one more write, never a queue of them.
//
// How far behind the file may fall: at the end of every frame KeepUp waits for the writes once the
// oldest values not yet on disk are maxBehindSeconds of play old. A run killed at any instant leaves
// a file that holds every value set maxBehindSeconds of play before the end of its last whole frame
// (a real-time run waits only when one write takes that long; a run faster than real time, the
// headless bot, waits more often).
// Without threads (the browser) every request is written at once.
class SettingsWriter {
public:
    // Empty when written, otherwise why not.
    using WriteFunction = std::function<std::string(std::string_view text, bool syncFolder)>;
    static constexpr double maxBehindSeconds = 0.25;

    explicit SettingsWriter(WriteFunction write, bool threaded = Threads());
    // Writes what was asked for, then stops.
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Returns at once. syncFolder: the rename is made to last too (kept when coalesced).
    void Request(std::string text, bool syncFolder);
    // The end of a frame at playSeconds: the requests since the last call were made then; waits for
    // the writes while the oldest unwritten one is maxBehindSeconds older or more.
    void KeepUp(double playSeconds);
    // Waits until every request so far is written.
    void Wait();
    // The outcomes of the writes that ended since the last call, oldest first.
    std::vector<std::string> TakeOutcomes();
    int writesMade() const;

    // Whether this build writes on a thread (not in the browser).
    static constexpr bool Threads() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return true;
#endif
    }

private:
    struct Job {
        std::string text;
        bool syncFolder = false;
        std::optional<double> since; // the play time of its oldest request; unset until the frame ends
    };
    void Loop();
    void Run(Job job, std::unique_lock<std::mutex>& lock);
    bool Behind(double playSeconds) const;

    WriteFunction write;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::optional<Job> pending;
    std::optional<Job> inFlight;
    std::vector<std::string> outcomes;
    int writes = 0;
    bool stopping = false;
    std::thread thread; // last: starts once the rest is in place
};

} // namespace engine
