/*
 * Runs a particle system inside a stepped world and checks emission, ageing, motion and its
 * reaction to play, stop and activation. Each test configures the system after Add, starts it and
 * then advances fixed frames, so expected counts follow from frames, rates and lifetimes. New
 * particles appear at the end of a step and begin to age in the next one. Positions and directions
 * come from the global random generator, which the fixture seeds before and restores after each
 * test.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Random::GetState();
        Random::InitState(7);
        emitter.transform().SetPosition({0.0f, 10.0f, 0.0f});
        emitter.SetActive(false); // so set-up happens before the first OnEnable
    }
    void TearDown() override { Random::SetState(saved); }

    // Switches off automatic play and steady emission, so a test gets only what it asks for. Both
    // must be set before SetActive(true), which is what triggers OnEnable. The emitter is active
    // on return.
    ParticleSystem& Add(int capacity) {
        auto& system = emitter.AddComponent<ParticleSystem>(capacity);
        system.playOnAwake = false;
        system.emissionRate = 0.0f;
        emitter.SetActive(true);
        return system;
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }

    // Must come before the emitter, whose initialiser uses it.
    World world;
    Entity& emitter = world.CreateEntity("fx");
    Random::State saved;
};

TEST_F(ParticleSystemTest, BurstAppearsAtTheEmitterAndAgesOut) {
    auto& fx = Add(100);
    fx.burstCount = 20;
    fx.startLifetime = 0.5f;
    fx.startSpeed = 2.0f;
    fx.shapeRadius = 1.0f;
    fx.looping = false;
    fx.duration = 1.0f;
    fx.Play();
    EXPECT_TRUE(fx.isPlaying());

    Run(1);
    ASSERT_EQ(fx.particleCount(), 20);
    for (const Particle& p : fx.particles()) {
        EXPECT_LE(VectorMath::Distance(p.position, {0.0f, 10.0f, 0.0f}), 1.0f + 1e-5f);
        EXPECT_NEAR(VectorMath::Magnitude(p.velocity), 2.0f, 1e-5f);
    }
    // The lifetime of 0.5 s is 30 frames. After 29 frames of ageing the burst is alive, after 31
    // it is gone; skipping frame 30 keeps the test away from rounding at the exact limit.
    Run(29);
    EXPECT_EQ(fx.particleCount(), 20);
    Run(2);
    EXPECT_EQ(fx.particleCount(), 0);
    // Emission lasts the whole duration; only then does the system stop.
    EXPECT_TRUE(fx.isPlaying());
    // Brings the total to 62 frames, just past the duration of 1 s.
    Run(30);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST_F(ParticleSystemTest, NeverEmitsPastItsCapacity) {
    auto& fx = Add(10);
    fx.burstCount = 25;
    fx.startLifetime = 0.25f;
    // This is 10 particles a frame, enough to refill the whole pool as soon as its particles die
    // after about 15 frames.
    fx.emissionRate = 600.0f;
    // Taken while the system is still empty; the same address at the end shows that the storage
    // does not grow.
    const Particle* storage = fx.particles().data();
    fx.Play();
    Run(1);
    EXPECT_EQ(fx.particleCount(), 10);
    fx.Emit(5);
    EXPECT_EQ(fx.particleCount(), 10);
    for (int frame = 0; frame < 60; ++frame) {
        Run(1);
        ASSERT_LE(fx.particleCount(), 10);
    }
    EXPECT_EQ(fx.particleCount(), 10); // dead ones are replaced as emission goes on
    EXPECT_EQ(fx.particles().data(), storage);
}

TEST_F(ParticleSystemTest, DoesNothingUntilPlayedAndStopsEmittingWhenStopped) {
    auto& fx = Add(100);
    fx.burstCount = 5;
    fx.emissionRate = 60.0f;
    fx.startLifetime = 0.5f;
    Run(30);
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isPlaying());

    fx.Play();
    Run(10);
    int live = fx.particleCount();
    // Ten frames at 60 per second add 10 to the burst of 5. None has died yet, as a lifetime is 30
    // frames.
    EXPECT_EQ(live, 5 + 10);
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    for (int frame = 0; frame < 40; ++frame) {
        Run(1);
        // After Stop the count may only fall; live follows it down, so a single new particle would
        // fail here.
        ASSERT_LE(fx.particleCount(), live);
        live = fx.particleCount();
    }
    EXPECT_EQ(live, 0); // the live ones aged out
}

TEST_F(ParticleSystemTest, PlayWhilePlayingKeepsGoingAndRestartBurstsAgain) {
    auto& fx = Add(100);
    fx.burstCount = 4;
    fx.startLifetime = 5.0f;
    fx.Play();
    Run(1);
    fx.Play();
    Run(1);
    // A second burst from the repeated Play would make this 8.
    EXPECT_EQ(fx.particleCount(), 4);
    fx.Restart();
    Run(1);
    // The lifetime of 5 s rules out ageing, so 4 and not 8 means Restart removed the old particles
    // before the new burst.
    EXPECT_EQ(fx.particleCount(), 4);
}

TEST_F(ParticleSystemTest, LoopingRepeatsTheBurstEveryCycle) {
    auto& fx = Add(100);
    fx.burstCount = 3;
    fx.duration = 0.5f;
    fx.startLifetime = 10.0f;
    fx.Play();
    // 65 frames are about 1.08 s, clear of the third cycle's start, and the long lifetime keeps
    // all three bursts of 3 alive.
    Run(65); // cycles start at 0, 0.5 and 1.0 s
    EXPECT_EQ(fx.particleCount(), 9);
}

TEST_F(ParticleSystemTest, EmissionRateCountsPerSecondOfItsClock) {
    auto& fx = Add(1000);
    fx.emissionRate = 30.0f;
    fx.startLifetime = 100.0f;
    fx.Play();
    Run(60);
    // The rate is half a particle per frame, so fractions must carry over between frames; rounding
    // each frame on its own would give 0 or 60. The tolerance of 1 covers the last fraction.
    EXPECT_NEAR(fx.particleCount(), 30, 1);

    world.clock().SetTimeScale(0.0f);
    int frozen = fx.particleCount();
    Run(60);
    EXPECT_EQ(fx.particleCount(), frozen);
    // The scaled clock is still stopped, so any new particles must come from unscaled time.
    fx.useUnscaledTime = true;
    Run(60);
    EXPECT_NEAR(fx.particleCount(), frozen + 30, 1);
}

TEST_F(ParticleSystemTest, ParticlesLiveInWorldSpaceUnderGravity) {
    auto& fx = Add(10);
    fx.burstCount = 1;
    fx.startSpeed = 0.0f;
    fx.shapeRadius = 0.0f;
    fx.gravity = {0.0f, -10.0f, 0.0f};
    fx.startLifetime = 10.0f;
    fx.Play();
    Run(1);
    emitter.transform().SetPosition({100.0f, 0.0f, 0.0f}); // the particle stays behind
    Run(30);
    ASSERT_EQ(fx.particleCount(), 1);
    const Particle& p = fx.particles()[0];
    EXPECT_NEAR(p.velocity.y, -5.0f, 1e-3f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);
    // The exact fall over 0.5 s is 0.5 * 10 * 0.25 = 1.25. Adding speed before moving gives 10 /
    // 3600 * 465, about 1.29, which stays inside the margin of 0.1.
    EXPECT_LT(p.position.y, 10.0f - 1.25f); // at least the exact fall, as steps add speed first
    EXPECT_GT(p.position.y, 10.0f - 1.25f - 0.1f);
}

TEST_F(ParticleSystemTest, ShapesFollowTheEmittersPlacement) {
    auto& fx = Add(200);
    fx.burstCount = 200;
    fx.shapeRadius = 2.0f;
    fx.coneAngle = 30.0f;
    fx.startSpeed = 1.0f;
    emitter.transform().SetRotation(QuaternionMath::Euler(0.0f, 90.0f, 0.0f)); // forward is +x
    fx.Play();
    Run(1);
    Vector3 centre(0.0f, 10.0f, 0.0f);
    for (const Particle& p : fx.particles()) {
        // Emitted at the end of the step: still at the start point.
        Vector3 start = p.position;
        EXPECT_LE(VectorMath::Angle(p.velocity, Vector3Right), 30.0f + 1e-3f);
        EXPECT_NEAR(start.x, 0.0f, 1e-4f); // on the disc across the forward axis
        EXPECT_LE(VectorMath::Distance(start, centre), 2.0f + 1e-4f);
    }

    fx.Restart();
    // Changing the shape after Restart still works, because the burst is emitted in the next step.
    fx.shape = ParticleShape::sphere;
    Run(1);
    for (const Particle& p : fx.particles()) {
        Vector3 start = p.position;
        EXPECT_LE(VectorMath::Distance(start, centre), 2.0f + 1e-4f);
        // Very close to the centre, rounding dominates the direction from centre to particle, so
        // the angle would mean nothing.
        if (VectorMath::Distance(start, centre) > 0.01f) {
            EXPECT_LT(VectorMath::Angle(p.velocity, start - centre), 0.5f);
        }
    }
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    auto& fx = Add(50);
    fx.burstCount = 50;
    auto positions = [&] {
        std::vector<Vector3> out;
        for (const Particle& p : fx.particles()) out.push_back(p.position);
        return out;
    };
    Random::InitState(99);
    fx.Restart();
    Run(1);
    auto first = positions();
    // The seed must be set again right before the restart, because the first run consumed draws
    // from the shared generator.
    Random::InitState(99);
    fx.Restart();
    Run(1);
    EXPECT_EQ(positions(), first);
}

TEST_F(ParticleSystemTest, DeactivationClearsAndPlayOnAwakeStartsAgain) {
    auto& fx = Add(50);
    fx.burstCount = 8;
    fx.playOnAwake = true;
    // Add has already activated the emitter with playOnAwake off, so it takes another off and on
    // for the new setting to be read.
    emitter.SetActive(false);
    emitter.SetActive(true);
    EXPECT_TRUE(fx.isPlaying());
    Run(1);
    EXPECT_EQ(fx.particleCount(), 8);
    emitter.SetActive(false);
    // No step runs in between: deactivation clears the particles at once.
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_FALSE(fx.isPlaying());
}

} // namespace
} // namespace engine
