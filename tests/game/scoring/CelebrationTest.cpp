/*
 * Follows the two win celebrations through a loaded main scene, the particles and the banner. The
 * particle burst is armed by a level load and spent by its first Show, whether a test calls that
 * directly or GameWin leads to it. The banner switches itself on for its sweep and off again at
 * the far side, so its enabled state tells whether it is moving.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "engine/render/ParticleSystem.h"
#include "game/scoring/BonusEffectController.h"
#include "game/scoring/LevelWinParticles.h"

namespace Tarvik::testing {
namespace {

class CelebrationTest : public MainSceneWorld {
protected:
    CelebrationTest() { FinishLoad(); }
};

TEST_F(CelebrationTest, LevelWinParticlesPlayOncePerLoadedLevel) {
    LevelWinParticles* particles = LevelWinParticles::Instance();
    ASSERT_NE(particles, nullptr);
    ASSERT_FALSE(particles->particles.empty());
    engine::ParticleSystem& first = *particles->particles[0];
    EXPECT_FALSE(first.isPlaying());
    particles->Show();
    EXPECT_TRUE(first.isPlaying());
    // Outlasts the burst; otherwise the first Show would still be playing and hide whether the
    // second one did anything.
    StepSeconds(3.0);
    EXPECT_FALSE(first.isPlaying());
    particles->Show();
    EXPECT_FALSE(first.isPlaying()) << "once per level";
    levels->OnLevelLoadIsDone.Raise();
    particles->Show();
    EXPECT_TRUE(first.isPlaying()) << "armed again by the next load";
}

TEST_F(CelebrationTest, TheWinRoutineShowsTheLevelWinParticles) {
    LevelWinParticles* particles = LevelWinParticles::Instance();
    game->GameWin();
    Step();
    EXPECT_FALSE(particles->allowShow);
    EXPECT_TRUE(particles->particles[0]->isPlaying());
}

TEST_F(CelebrationTest, TheBonusBannerWaitsOffScreenAndSweepsAcrossWhenShown) {
    BonusEffectController* bonus = BonusEffectController::Instance();
    ASSERT_NE(bonus, nullptr);
    ASSERT_FALSE(bonus->childs.empty());
    for (const auto& part : bonus->childs) EXPECT_FLOAT_EQ(part->localPosition().x, -2000.0f);
    EXPECT_FALSE(bonus->enabled());
    bonus->Show();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(bonus->childs[0]->localPosition().x, 0.0f) << "waiting in the middle";
    // Now 1.2 s after Show, the parts have moved from -2000 by way of 0 to 2000.
    StepSeconds(0.7);
    EXPECT_FALSE(bonus->enabled());
    for (const auto& part : bonus->childs) EXPECT_FLOAT_EQ(part->localPosition().x, 2000.0f);
}

} // namespace
} // namespace Tarvik::testing
