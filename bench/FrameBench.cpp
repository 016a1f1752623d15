#include "bench/AllocationCounter.h"
#include "bench/Report.h"
#include "bench/Suites.h"
#include "content/MainScene.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/cars/Car.h"
#include "game/cars/CarsCannon.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace bench {

namespace {

constexpr double step = 1.0 / 60.0;
constexpr int warmUpFrames = 600;

struct BotRun {
    std::vector<double> stepMicroseconds;
    double steadyAllocsPerFrame = 0.0;
};

// Whether cars are on the move in a plain stretch of play: running, no transit, no load.
bool CarsDriving(engine::World& world) {
    auto* game = world.FindObjectOfType<Tarvik::GameManager>();
    auto* cannon = world.FindObjectOfType<Tarvik::CarsCannon>();
    auto* levels = world.FindObjectOfType<Tarvik::LevelManager>();
    if (!game || !cannon || !levels || !game->gameIsRunning || game->transitionToAnotherPlatform ||
        levels->loadingLevel)
        return false;
    for (const Tarvik::Car* car : cannon->carsBufor)
        if (car->used && car->enabled()) return true;
    return false;
}

// The bot plays `level` through the real main scene for `seconds` of game time (start-up included).
BotRun PlayLevel(int level, double seconds) {
    engine::World world;
    Tarvik::AutoPlayer* bot = nullptr;
    content::LoadMainScene(world, [level, &bot](engine::World& w) {
        engine::SettingsStore::In(w).SetInt(Tarvik::LevelManager::levelKey, level);
        content::SkipStartUpPopups(w);
        bot = &Tarvik::AutoPlayer::Install(w);
        bot->levelsToWin = 1;
    });

    BotRun run;
    const int frames = static_cast<int>(seconds / step);
    run.stepMicroseconds.reserve(static_cast<size_t>(frames));
    uint64_t steadyAllocs = 0;
    int steadyFrames = 0;
    for (int i = 0; i < frames && !world.quitRequested(); ++i) {
        // The allocation count is read only on frames of plain driving, judged before and after the
        // step, once the first seconds (pools and lists reaching their working size) are over.
        const bool driving = i >= warmUpFrames && CarsDriving(world);
        const uint64_t allocsBefore = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        world.Step(step);
        const auto end = std::chrono::steady_clock::now();
        if (driving && CarsDriving(world)) {
            steadyAllocs += AllocationCount() - allocsBefore;
            ++steadyFrames;
        }
        run.stepMicroseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        bot->Play(world);
    }
    run.steadyAllocsPerFrame = steadyFrames ? static_cast<double>(steadyAllocs) / steadyFrames : 0.0;
    return run;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

} // namespace

// The logic cost of a frame of play: the bot's runs through the real main scene, a level
// with the smallest lots and level 40 (large lots, three rails, up to five trains, transits).
void RunFrameSuite() {
    const BotRun easy = PlayLevel(0, 60.0);
    const BotRun hard = PlayLevel(40, 90.0);
    Figure("level0_logic_median_us", Percentile(easy.stepMicroseconds, 0.5), "us");
    Figure("level40_logic_median_us", Percentile(hard.stepMicroseconds, 0.5), "us");
    Figure("level40_logic_p99_us", Percentile(hard.stepMicroseconds, 0.99), "us");
    Figure("steady_allocs_per_frame", std::max(easy.steadyAllocsPerFrame, hard.steadyAllocsPerFrame), "allocs");
}

} // namespace bench
