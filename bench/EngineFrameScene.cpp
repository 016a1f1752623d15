/*
 * Fills a world with two kinds of load under one root: components updated each frame and routines
 * that keep suspending and resuming. Nothing here steps the world; the caller does.
 */
#include "bench/EngineFrameScene.h"

#include "engine/time/Routine.h"

namespace bench {

namespace {
class Spinner : public engine::Component {
public:
    void Update() override {
        // Scaled by frame time: a deltaTime of 1/60 s adds 1.5 degrees.
        angle += 90.0f * world().clock().deltaTime();
        transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }

private:
    float angle = 0.0f;
};

class Ticker : public engine::Component {
public:
    void Start() override { StartRoutine(TickCor()); }
    int ticks = 0;

private:
    engine::Routine TickCor() {
        // Never finishes, so each Ticker keeps one live routine that alternates between the two
        // kinds of wait.
        while (true) {
            ++ticks;
            co_await engine::NextFrame();
            co_await engine::WaitForSeconds(0.05f);
        }
    }
};
} // namespace

void BuildEngineFrameScene(engine::World& world) {
    engine::Entity& root = world.CreateEntity("BenchRoot");
    for (int i = 0; i < 1000; ++i) {
        engine::Entity& e = world.CreateEntity("Spinner", &root.transform());
        // A grid 32 wide: entity 33 sits at x 1, z 1.
        e.transform().SetLocalPosition({static_cast<float>(i % 32), 0.0f, static_cast<float>(i / 32)});
        e.AddComponent<Spinner>();
    }
    for (int i = 0; i < 200; ++i) world.CreateEntity("Ticker", &root.transform()).AddComponent<Ticker>();
}

} // namespace bench
