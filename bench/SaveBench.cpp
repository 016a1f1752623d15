#include "bench/Report.h"
#include "bench/SlowFsync.h"
#include "bench/Suites.h"
#include "engine/settings/FileSettingsStore.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// The frame's own cost of saving: a store of a played game's size, one value changed every frame (a
// coin picked up each frame, the worst case), frames paced at 60 a second, every fsync 30 ms slower,
// as on a phone's flash. The settings file lives in a folder on disk beside the working folder.
void RunSaveSuite() {
    constexpr int frames = 180;
    constexpr double step = 1.0 / 60.0;
    const std::filesystem::path folder =
        std::filesystem::current_path() / ("tarvik-save-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::vector<double> us;
    int coinsAfterExit = 0;
    {
        engine::FileSettingsStore store(folder / "settings.json");
        for (int key = 0; key < 60; ++key) store.SetInt("level" + std::to_string(key) + "Stars", key % 4);
        store.Save();
        SlowFsync slow(30);
        auto next = std::chrono::steady_clock::now();
        for (int frame = 1; frame <= frames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            store.SetInt("coinsValue", frame);
            store.SaveIfChanged(frame * step);
            us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        const auto start = std::chrono::steady_clock::now();
        store.Save();
        Figure("save_exit_wait_ms",
               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(), "ms");
        coinsAfterExit = engine::FileSettingsStore(folder / "settings.json").GetInt("coinsValue");
    }
    std::filesystem::remove_all(folder);
    std::sort(us.begin(), us.end());
    Figure("save_frame_us_median", us[us.size() / 2], "us");
    Figure("save_frame_us_p99", us[us.size() * 99 / 100], "us");
    Figure("save_frame_us_max", us.back(), "us");
    Figure("save_file_coins_after_exit", coinsAfterExit, "coins"); // the last frame's: nothing lost at exit
}

} // namespace bench
