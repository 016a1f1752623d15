#include "engine/core/World.h"
#include "engine/device/RecordingVibration.h"

#include <gtest/gtest.h>

namespace {

using engine::RecordingVibration;
using engine::Vibration;

TEST(RecordingVibrationTest, RecordsPulsesWithTheirTimeAndWhetherACancelCameFirst) {
    engine::World world;
    RecordingVibration motor;
    // Thirty steps of 1/60 s bring the world clock to 0.5 s, which the motor stamps on its pulses
    // although it is not installed as a service.
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
    motor.Cancel();
    motor.Vibrate(20, 1);
    motor.Vibrate(40, Vibration::defaultAmplitude);
    // These cancels follow the last pulse, so they raise the count to 3 but mark nothing. The
    // first cancel marks only the pulse right after it.
    motor.Cancel();
    motor.Cancel();

    ASSERT_EQ(motor.Pulses().size(), 2u);
    EXPECT_EQ(motor.Pulses()[0].milliseconds, 20);
    EXPECT_EQ(motor.Pulses()[0].amplitude, 1);
    EXPECT_NEAR(motor.Pulses()[0].time, 0.5, 1e-4);
    EXPECT_TRUE(motor.Pulses()[0].cancelledFirst);
    EXPECT_EQ(motor.Pulses()[1].amplitude, Vibration::defaultAmplitude);
    EXPECT_FALSE(motor.Pulses()[1].cancelledFirst);
    EXPECT_EQ(motor.CancelCount(), 3);

    motor.Clear();
    motor.Vibrate(20, 1);
    EXPECT_EQ(motor.CancelCount(), 0);
    EXPECT_FALSE(motor.Pulses()[0].cancelledFirst) << "cancels before Clear are forgotten";
}

TEST(VibrationServiceTest, EachWorldRecordsItsOwnPulsesByDefault) {
    {
        engine::World world;
        Vibration::Current().Vibrate(20, 1);
        auto* recording = dynamic_cast<RecordingVibration*>(&Vibration::In(world));
        ASSERT_NE(recording, nullptr);
        EXPECT_EQ(recording->Pulses().size(), 1u);
    }
    engine::World next;
    auto* recording = dynamic_cast<RecordingVibration*>(&Vibration::Current());
    ASSERT_NE(recording, nullptr);
    EXPECT_TRUE(recording->Pulses().empty()) << "a new world starts with no pulses";
}

TEST(VibrationServiceTest, WithoutAWorldASharedMotorNumbersItsPulses) {
    // Precondition: a world left alive by another test would be used instead of the shared motor.
    ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
    auto& shared = dynamic_cast<RecordingVibration&>(Vibration::Current());
    // The shared motor may still hold earlier pulses, so the indexes below need a cleared list.
    shared.Clear();
    shared.Vibrate(20, 1);
    shared.Vibrate(20, 1);
    EXPECT_EQ(&Vibration::Current(), &shared);
    // With no clock to read, the time is a running number, so the second pulse reads 1.
    EXPECT_DOUBLE_EQ(shared.Pulses()[1].time, 1.0);
}

} // namespace
