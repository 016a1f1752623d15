#include "tests/game/core/MainSceneWorld.h"

#include "game/cars/CarsCannon.h"
#include "game/scoring/CurrencyManager.h"

#include <cmath>
#include <functional>

namespace Tarvik::testing {
namespace {

// Runs played with frame lengths of the test's choosing.
struct Outcome {
    int crashed = 0;
    int parked = 0;
    int nearMisses = 0;
    double firstCrash = -1.0; // the game time of the frame that saw the first crash
};

// Level 6 from its start: a tap every 14/30 s for 20 s, as a player who does not watch the trains.
class Script : public MainSceneWorld {
public:
    Script() : MainSceneWorld(5) {
        StepSeconds(2.0); // start-up done: the main menu is up and the first tap starts the run
        boards->ShowBoard(BoardManager::Board::mainMenu);
        CarsCannon::Instance()->SetAllowInput(true); // as the daily bonus's card does when it closes
    }
    void TestBody() override {}

    // Plays the taps with frames of lengthOf(time) seconds (time since the script began) and reports.
    Outcome Play(const std::function<double(double)>& lengthOf) {
        const double start = world.clock().timeAsDouble();
        Outcome outcome;
        int taps = 0;
        bool down = false;
        for (double now = 0.0; now < seconds;) {
            // The moments in whole 1/30 s, so no float drift decides which frame a press falls in.
            const double thirtieths = now * 30.0;
            const bool onAMoment = std::fabs(thirtieths - std::round(thirtieths)) < 1e-6;
            if (down) {
                Release();
                down = false;
            } else if (onAMoment && std::lround(thirtieths) % pressEvery == 0 && taps < pressCount) {
                Press(540.0f, 960.0f);
                down = true;
                ++taps;
            }
            const double frame = lengthOf(now);
            world.Step(frame);
            now += frame;
            const CarsCannon* cannon = CarsCannon::Instance();
            if (cannon && cannon->crashedCars > 0 && outcome.firstCrash < 0.0)
                outcome.firstCrash = world.clock().timeAsDouble() - start;
        }
        const CarsCannon* cannon = CarsCannon::Instance();
        outcome.crashed = cannon ? cannon->crashedCars : 0;
        outcome.parked = cannon ? cannon->parkedCars : 0;
        outcome.nearMisses = CurrencyManager::Instance() ? CurrencyManager::Instance()->currentMisses : 0;
        return outcome;
    }

private:
    static constexpr int pressEvery = 14;
    static constexpr int pressCount = 36;
    static constexpr double seconds = 20.0;
};

// One world at a time: the game's managers are the live world's.
Outcome PlayScript(const std::function<double(double)>& lengthOf) {
    Script script;
    return script.Play(lengthOf);
}

Outcome AtSixty() {
    return PlayScript([](double) { return 1.0 / 60.0; });
}

// The same presses at the same moments (multiples of 1/30 s, where every rate here has a frame
// starting) give the same crashes, parked cars and near misses whatever the frames' lengths: a frame
// longer than 1/60 s is run in steps of at most that.
TEST(FrameRateTest, TheSamePressesGiveTheSameGameAt30_60And120FramesASecond) {
    const Outcome reference = AtSixty();
    ASSERT_GT(reference.crashed, 0) << "the script must crash a car to test anything";
    ASSERT_GT(reference.nearMisses, 0) << "and score a near miss";
    for (int rate : {30, 120}) {
        SCOPED_TRACE(rate);
        const double frame = 1.0 / rate;
        const Outcome outcome = PlayScript([frame](double) { return frame; });
        EXPECT_EQ(outcome.crashed, reference.crashed);
        EXPECT_EQ(outcome.parked, reference.parked);
        EXPECT_EQ(outcome.nearMisses, reference.nearMisses);
    }
}

// One stall of 0.3 s (the clock's clamp is 1/3 s) just before the script's first crash, ending at
// several points around it: the car still meets that train. (Run as one step, the stall lets the car
// jump through the train for some of these, and the first crash comes seconds later.)
TEST(FrameRateTest, AStallJustBeforeACrashStillCrashes) {
    const Outcome reference = AtSixty();
    ASSERT_GT(reference.firstCrash, 0.5);
    for (double endsAfter : {-0.05, 0.0, 0.05, 0.1, 0.15, 0.2, 0.25}) {
        SCOPED_TRACE(endsAfter);
        // The stall starts on a 1/60 s boundary, so the frames before it are the reference's.
        const double stallStart = std::round((reference.firstCrash + endsAfter - 0.3) * 60.0) / 60.0;
        const Outcome outcome = PlayScript([stallStart](double now) {
            return std::fabs(now - stallStart) < 1e-9 ? 0.3 : 1.0 / 60.0;
        });
        EXPECT_GT(outcome.crashed, 0);
        EXPECT_GE(outcome.firstCrash, 0.0);
        EXPECT_LE(outcome.firstCrash, reference.firstCrash + 0.3) << "the crash came from a later launch";
    }
}

} // namespace
} // namespace Tarvik::testing
