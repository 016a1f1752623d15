#include "game/presentation/QualityStepper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Tarvik {
namespace {

using Move = QualityStepper::Move;

// A machine: the drawing time of frame `frame` (60 a second) drawn at `step`.
using Machine = std::function<float(int step, int frame)>;

// Cost of each step on a machine whose best step costs `top` ms: what was measured on two cores
// relative to step 0 (smoothing off saves a third, the smaller scene and materials a little more).
float Scaled(float top, int step) {
    static const float part[] = {1.0f, 0.66f, 0.69f, 0.55f, 0.52f};
    return top * part[step];
}

// A small deterministic wobble of ±amount around 0.
float Wobble(int frame, float amount) {
    return amount * std::sin(static_cast<float>(frame) * 0.7f) * std::cos(static_cast<float>(frame) * 0.13f);
}

struct StepperCase {
    const char* name;
    Machine machine;
    double seconds;
    int startStep;
    std::string moves; // d for down, u for up, in order
    int endStep;
};

void PrintTo(const StepperCase& c, std::ostream* out) { *out << c.name; }

const StepperCase stepperCases[] = {
    {"FastMachineStaysAtTheTop", [](int step, int f) { return Scaled(5.0f, step) + Wobble(f, 1.0f); }, 60.0,
     0, "", 0},
    // 14 ms at the top: 9.2 without smoothing, 9.7 at 3/4 (costlier on a software rasteriser), 7.7 at 1/2.
    {"SlowMachineStepsDownInOrderAndStopsWhereItFits",
     [](int step, int f) { return Scaled(14.0f, step) + Wobble(f, 0.5f); }, 60.0, 0, "ddd", 3},
    {"VerySlowMachineStopsAtTheCheapest", [](int step, int) { return Scaled(30.0f, step); }, 60.0, 0, "dddd",
     4},
    {"StoredStepThatStillFitsStays", [](int step, int f) { return Scaled(14.0f, step) + Wobble(f, 0.5f); },
     60.0, 3, "", 3},
    // Slow for the first 10 s (something else had the processor), then 5 ms at the top.
    {"MachineThatSpeedsUpStepsBack",
     [](int step, int f) { return f < 600 ? Scaled(14.0f, step) : Scaled(5.0f, step); }, 60.0, 0, "ddduuu",
     0},
    {"NoiseAroundTheDownThresholdDoesNotFlap",
     [](int step, int f) { return Scaled(9.0f, step) + Wobble(f, 1.5f); }, 120.0, 0, "d", 1},
    // Room most of the time, but a burst of frames that still fit every 3 s.
    {"BurstsKeepItFromSteppingUp", [](int, int f) { return f % 180 < 8 ? 7.0f : 3.0f; }, 60.0, 2, "", 2},
    // Another program takes the processor for 12 s, leaves it for 12 s, and so on: once a step up did
    // not hold, the next waits for 10 s of room, then 20, and the last three quiet spells pass unused.
    {"LoadComingAndGoingBacksOff",
     [](int step, int f) { return (f / 720) % 2 == 0 ? Scaled(14.0f, step) : Scaled(5.0f, step); }, 120.0, 0,
     "ddduudd", 3},
    {"OneSlowFrameAloneMovesNothing", [](int, int f) { return f == 300 ? 500.0f : 5.0f; }, 30.0, 0, "", 0},
    {"ASlowFrameEverySecondMovesNothing", [](int, int f) { return f % 60 == 7 ? 80.0f : 5.0f; }, 30.0, 0, "",
     0},
};

class QualityStepperTest : public ::testing::TestWithParam<StepperCase> {};

TEST_P(QualityStepperTest, MovesOnlyWhereTheFrameDoesNotFitOrHasRoom) {
    const StepperCase& c = GetParam();
    QualityStepper stepper(c.startStep, 4);
    std::string moves;
    double lastMove = -1e9;
    const int frames = static_cast<int>(c.seconds * 60.0);
    for (int f = 0; f < frames; ++f) {
        const double now = f / 60.0;
        const int before = stepper.step();
        const Move move = stepper.Frame(c.machine(before, f), now);
        if (move == Move::none) {
            EXPECT_EQ(stepper.step(), before);
            continue;
        }
        moves += move == Move::down ? 'd' : 'u';
        EXPECT_EQ(stepper.step(), before + (move == Move::down ? 1 : -1)) << "one step at a time";
        EXPECT_GE(now - lastMove, QualityStepper::stepGapSeconds) << "at frame " << f;
        if (move == Move::down)
            EXPECT_GT(stepper.figure(), QualityStepper::downAboveMs);
        else
            EXPECT_LT(stepper.figure(), QualityStepper::upBelowMs);
        lastMove = now;
    }
    EXPECT_EQ(moves, c.moves);
    EXPECT_EQ(stepper.step(), c.endStep);
}

INSTANTIATE_TEST_SUITE_P(Sequences, QualityStepperTest, ::testing::ValuesIn(stepperCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tarvik
