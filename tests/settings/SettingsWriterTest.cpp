/*
 * Runs the settings writer against a fake disk whose writes block until the test releases them, so
 * its behaviour during a write can be checked without sleeps. A typical test makes a request,
 * waits until the disk has been entered, makes more requests or KeepUp calls, then releases the
 * disk and waits for the writer to finish. The disk keeps its counters and records under one mutex
 * because the writer may call it from another thread. Each test declares the disk before the
 * writer, so it outlives the function that points to it.
 */
#include "engine/settings/SettingsWriter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A disk the test holds up: each write waits until the test lets it through, then keeps the text.
class HeldDisk {
public:
    engine::SettingsWriter::WriteFunction Function() {
        return [this](std::string_view text, bool syncFolder) {
            std::unique_lock lock(mutex);
            // Counted before the write blocks, so WaitForStart returns while the write is still
            // held.
            ++started;
            moved.notify_all();
            // Releases are counted permits: Release(100) before two writes lets both pass
            // unblocked and leaves 98.
            moved.wait(lock, [this] { return released > 0; });
            --released;
            written.emplace_back(text);
            synced.push_back(syncFolder);
            // An empty string means success. The text is recorded even on failure, so a test can
            // see the attempt.
            return failing ? std::string("disk full") : std::string();
        };
    }
    void WaitForStart(int count) {
        std::unique_lock lock(mutex);
        moved.wait(lock, [&] { return started >= count; });
    }
    void Release(int count) {
        std::lock_guard lock(mutex);
        released += count;
        moved.notify_all();
    }

    std::mutex mutex;
    std::condition_variable moved;
    int started = 0;
    int released = 0;
    bool failing = false;
    std::vector<std::string> written;
    std::vector<bool> synced;
};

// Requests made while the first write is held: the newest waits, the ones between are never written.
TEST(SettingsWriterTest, RequestsDuringAWriteCoalesceAndTheNewestTextWins) {
    struct Case {
        const char* what;
        std::vector<std::string> during; // asked for while the first write is held
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"one request", {}, {"a"}},
        {"one during the write", {"b"}, {"a", "b"}},
        {"a burst during the write", {"b", "c", "d"}, {"a", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldDisk disk;
        engine::SettingsWriter writer(disk.Function());
        writer.Request("a", false);
        // Without this wait the next request could replace "a" before its write begins, and "a"
        // would never reach the disk.
        disk.WaitForStart(1);
        for (const std::string& text : c.during) writer.Request(text, false);
        disk.Release(100);
        writer.Wait();
        EXPECT_EQ(disk.written, c.writes);
        EXPECT_EQ(writer.writesMade(), static_cast<int>(c.writes.size()));
        EXPECT_EQ(writer.TakeOutcomes(), std::vector<std::string>(c.writes.size()));
    }
}

TEST(SettingsWriterTest, ACoalescedRequestKeepsAFolderSyncAskedForByAnyOfIt) {
    HeldDisk disk;
    engine::SettingsWriter writer(disk.Function());
    writer.Request("a", false);
    disk.WaitForStart(1);
    writer.Request("b", true);
    // "c" replaces the waiting text "b" but must inherit its folder sync, so the second write is
    // "c" with true.
    writer.Request("c", false);
    disk.Release(100);
    writer.Wait();
    EXPECT_EQ(disk.written, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(disk.synced, (std::vector<bool>{false, true}));
}

// The frame goes on while the file is less than the bound behind, and waits once it would be more.
TEST(SettingsWriterTest, TheFrameWaitsOnlyOnceTheFileWouldFallTooFarBehind) {
    HeldDisk disk;
    engine::SettingsWriter writer(disk.Function());
    writer.Request("a", false);
    disk.WaitForStart(1);
    writer.KeepUp(10.0);
    writer.Request("b", false);
    writer.KeepUp(10.0 + engine::SettingsWriter::maxBehindSeconds / 2);
    writer.KeepUp(10.0 + engine::SettingsWriter::maxBehindSeconds * 0.9);
    EXPECT_EQ(writer.writesMade(), 0) << "within the bound: no wait (a wait here would never end)";

    // KeepUp is about to block this thread, so the release has to come from another one.
    std::thread letThrough([&] { disk.Release(100); });
    // "b" was already waiting at the half-bound call, so here it is two bounds old and "a" two and
    // a half.
    writer.KeepUp(10.0 + engine::SettingsWriter::maxBehindSeconds * 2.5);
    EXPECT_EQ(writer.writesMade(), 2) << "both requests were older than the bound";
    letThrough.join();
}

TEST(SettingsWriterTest, FailedWritesComeBackInOrderAndTheWriterFinishesItsWorkWhenDestroyed) {
    HeldDisk disk;
    disk.failing = true;
    disk.Release(100);
    {
        engine::SettingsWriter writer(disk.Function());
        writer.Request("a", false);
        writer.Wait();
        EXPECT_EQ(writer.TakeOutcomes(), std::vector<std::string>{"disk full"});
        EXPECT_TRUE(writer.TakeOutcomes().empty());
        // No Wait follows: only the writer's destructor can get "b" written before the check after
        // the scope.
        writer.Request("b", false);
    }
    EXPECT_EQ(disk.written, (std::vector<std::string>{"a", "b"}));
}

TEST(SettingsWriterTest, WithoutAThreadEveryRequestIsWrittenAtOnce) {
    HeldDisk disk;
    // Without a thread, Request itself runs the blocking write, so the permits must be there first
    // or the test would hang.
    disk.Release(100);
    engine::SettingsWriter writer(disk.Function(), false);
    writer.Request("a", false);
    writer.Request("b", true);
    EXPECT_EQ(disk.written, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(writer.writesMade(), 2);
}

} // namespace
