#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/autoplay/CrossingWatch.h"

namespace engine {
class SpriteRenderer;
}

namespace Tarvik {

class CarsCannon;
class GameManager;

// A go/wait marker on the road in front of the queue, beside the barrier's own light: green while
// a car launched now would cross every rail, red otherwise, judged as the automatic player judges.
// A new player learns the rhythm of the trains on the first levels; it fades over the next ones
// so the later levels keep their skill. After a continue it also holds the launcher's input
// closed until the crossing is clear, on every level.
class LaunchCue : public engine::Component {
public:
    // Levels (1-based as shown) with the marker at full strength, then the levels it fades over.
    static constexpr int fullLevels = 3;
    static constexpr int fadeLevels = 2;
    // How far ahead of the front car the marker lies on the road.
    static constexpr float aheadOfQueue = 6.0f;

    engine::Ref<engine::Entity> marker;
    engine::Ref<engine::SpriteRenderer> goSprite;
    engine::Ref<engine::SpriteRenderer> waitSprite;

    // The marker's strength on a level (0-based number): 1 on the first levels, then less, then 0.
    static float StrengthOnLevel(int levelID);

    // True when a car launched now from the front of the queue would cross (this frame's judgement).
    bool LaunchNowCrosses() const { return launchCrosses; }

    void Start() override;
    // After the frame has moved the trains: the judgement sees what this frame shows, as the player does.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Place(float strength);

    CrossingWatch crossing;
    engine::Ref<CarsCannon> cannon;
    engine::Ref<GameManager> game;
    bool launchCrosses = false;
};

} // namespace Tarvik
