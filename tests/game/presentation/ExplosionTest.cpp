/*
 * Checks the explosion pools and the fireworks through the main scene. Bursts come from two rings
 * of 30: ShowExplosion with volume 1 takes the next crash explosion and plays a sound, with volume
 * 0 the next celebration, silently, and each ring keeps its own index. The fireworks test builds
 * its own entities and reads what was played from the recording audio backend. The current chunk
 * picks their clip and volume, so it has to be set before ShowParticles.
 */
#include "tests/game/core/MainSceneWorld.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/Explosion.h"
#include "game/presentation/ExplosionManager.h"
#include "game/scoring/PlatformParticles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Tarvik::testing {
namespace {

class ExplosionTest : public MainSceneWorld {
protected:
    ExplosionTest() {
        Step(); // the pool is made before the manager's first frame
        explosions = ExplosionManager::Instance();
    }
    // The cast holds only while the test world runs on the recording backend; with another one it
    // would be undefined behaviour.
    engine::RecordingAudioBackend& Audio() {
        return static_cast<engine::RecordingAudioBackend&>(engine::AudioBackend::In(world));
    }
    int Played(const std::string& clip) {
        const auto& played = Audio().Played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const engine::PlayedSound& s) { return s.clip == clip; }));
    }
    ExplosionManager* explosions = nullptr;
};

TEST_F(ExplosionTest, ThePoolHandsExplosionsOutInTurnAndTheThirtyFirstReusesTheFirst) {
    ASSERT_EQ(explosions->explosionsBufor.size(), 30u);
    Explosion* first = explosions->explosionsBufor[0];
    EXPECT_FALSE(first->entity().activeSelf()) << "the template waits inactive";
    // Burst i goes to x = i, so the first slot must end at x = 0, with y lowered from 5 to 4.
    // Exactly 30 calls fill the ring without reusing a slot.
    for (int i = 0; i < 30; ++i) explosions->ShowExplosion({static_cast<float>(i), 5.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(first->entity().activeSelf());
    EXPECT_EQ(first->transform().position(), engine::Vector3(0.0f, 4.0f, 0.0f)) << "a unit below the point";
    Step();
    EXPECT_GT(first->ps[0]->particleCount(), 0);

    // Call 31 wraps round to slot 0 and moves it to x = 100 although it is still active; the index
    // then points at slot 1.
    explosions->ShowExplosion({100.0f, 5.0f, 0.0f}, 1.0f);
    EXPECT_EQ(first->transform().position(), engine::Vector3(100.0f, 4.0f, 0.0f));
    EXPECT_EQ(explosions->buforIndex, 1);
}

TEST_F(ExplosionTest, SilentBurstsCelebrateFromTheirOwnPool) {
    ASSERT_EQ(explosions->celebrationsBufor.size(), 30u);
    Explosion* crash = explosions->explosionsBufor[0];
    Explosion* party = explosions->celebrationsBufor[0];
    explosions->ShowExplosion({1.0f, 5.0f, 0.0f}, 0.0f);
    EXPECT_TRUE(party->entity().activeSelf()) << "a cleared platform's train piece gets confetti";
    EXPECT_FALSE(crash->entity().activeSelf()) << "and no fire";
    EXPECT_EQ(explosions->buforIndex, 0);
    explosions->ShowExplosion({1.0f, 5.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(crash->entity().activeSelf()) << "a crash still burns";
    EXPECT_EQ(explosions->celebrationIndex, 1);
}

TEST_F(ExplosionTest, OnlyALoudExplosionIsHeard) {
    Audio().Clear();
    explosions->ShowExplosion({0.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(Played("explosion"), 0);
    explosions->ShowExplosion({0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Played("explosion"), 1);
}

TEST_F(ExplosionTest, FireworksComeOnOneByOneWithTheChunksSound) {
    struct Row {
        int chunk;
        const char* clip;
        float volume;
    };
    const Row rows[] = {{0, "fireworks1", 0.8f}, {1, "fireworks2", 1.0f}, {2, "fireworks1", 0.8f},
                        {3, "fireworks2", 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chunk);
        engine::Entity& root = world.CreateEntity("Fireworks");
        // The five children are made before the component is added, because its list is expected
        // to hold them straight away, with no frame in between.
        for (int i = 0; i < 5; ++i) world.CreateEntity("Effect", &root.transform());
        auto& fireworks = root.AddComponent<PlatformParticles>();
        EXPECT_EQ(fireworks.particlesObjs.size(), 5u);
        LevelManager::currentLevelChunkID = row.chunk;
        Audio().Clear();
        fireworks.ShowParticles();
        // Stops the test here when nothing was played, since back() on an empty list is undefined.
        ASSERT_FALSE(Audio().Played().empty());
        EXPECT_EQ(Audio().Played().back().clip, row.clip);
        EXPECT_FLOAT_EQ(Audio().Played().back().volume, row.volume);

        auto on = [&] {
            return std::count_if(fireworks.particlesObjs.begin(), fireworks.particlesObjs.end(),
                                 [](const engine::Ref<engine::Entity>& e) { return e->activeSelf(); });
        };
        EXPECT_EQ(on(), 1) << "the first at once";
        // The effects come 0.2 s apart: at 0.75 s those due at 0, 0.2, 0.4 and 0.6 are on, and at
        // 0.85 s the one due at 0.8 as well.
        StepSeconds(0.75);
        EXPECT_EQ(on(), 4);
        StepSeconds(0.1);
        EXPECT_EQ(on(), 5) << "the fifth 0.8 s after the first";

        fireworks.ShowParticles(); // all on already: plays again, switches nothing, and ends
        StepSeconds(0.5);
        EXPECT_EQ(on(), 5);
        world.Destroy(&root);
        Step();
    }
    // The chunk is a static that outlives this world, so it is put back for the tests that follow.
    LevelManager::currentLevelChunkID = 0;
}

} // namespace
} // namespace Tarvik::testing
