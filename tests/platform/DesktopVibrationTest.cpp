#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/device/DesktopVibration.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

using engine::Vibration;

TEST(DesktopVibrationTest, EachPulseIsOneInfoLineNamingItsLengthAndStrength) {
    struct Case {
        const char* name;
        int milliseconds;
        int amplitude;
        const char* line;
    };
    const Case cases[] = {
        {"the game's slight pulse", 20, 1, "Vibration: 20 ms pulse at amplitude 1"},
        {"strongest", 500, 255, "Vibration: 500 ms pulse at amplitude 255"},
        {"left to the device", 40, Vibration::defaultAmplitude, "Vibration: 40 ms pulse at the default amplitude"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new motor and a new capture for each case keep both counts at one.
        DesktopVibration motor;
        engine::LogCapture capture;
        motor.Vibrate(c.milliseconds, c.amplitude);
        // Fatal, because the next lines index the first element.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::detail) << "printed only with --verbose";
        EXPECT_EQ(capture.Lines()[0].text, c.line);
        ASSERT_EQ(motor.Pulses().size(), 1u);
        EXPECT_EQ(motor.Pulses()[0].milliseconds, c.milliseconds);
        EXPECT_EQ(motor.Pulses()[0].amplitude, c.amplitude);
    }
}

// Installed the way a windowed run does it, driven the way the game drives it: cancel, then pulse.
TEST(DesktopVibrationTest, InstalledMotorRecordsCancelsQuietlyAndPulsesWithTheirTime) {
    engine::World world;
    // Own takes the motor over and returns it as its concrete type, which is what gives the test
    // access to Pulses() and CancelCount().
    auto& motor = world.services().Own<Vibration>(std::make_unique<DesktopVibration>());
    ASSERT_EQ(&Vibration::Current(), &motor);
    engine::LogCapture capture;
    // 30 steps of 1/60 s put the first two pulses at 0.5 s; the second run of 30 puts the last at
    // 1.0 s.
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
    Vibration::Current().Cancel();
    Vibration::Current().Vibrate(20, 1);
    Vibration::Current().Vibrate(20, 1);
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
    Vibration::Current().Cancel();
    Vibration::Current().Vibrate(20, 1);

    EXPECT_EQ(capture.Lines().size(), 3u) << "cancels write nothing";
    EXPECT_EQ(capture.CountErrors(), 0);
    ASSERT_EQ(motor.Pulses().size(), 3u);
    // A cancel marks only the pulse right after it: the second pulse follows another pulse, so its
    // flag is false.
    const bool cancelledFirst[] = {true, false, true};
    const double times[] = {0.5, 0.5, 1.0};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(motor.Pulses()[i].cancelledFirst, cancelledFirst[i]);
        EXPECT_NEAR(motor.Pulses()[i].time, times[i], 1e-4);
    }
    EXPECT_EQ(motor.CancelCount(), 2);
}

} // namespace
} // namespace platform
