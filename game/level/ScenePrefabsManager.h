#pragma once

#include "game/core/LevelLayout.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/random/Random.h"

#include <vector>

namespace Tarvik {

class Platform;
class ScenePrefab;

// Builds a level's chain of four platforms from the level number when the level
// scene loads, and holds it until the scene goes. The random generator is seeded
// from the level first, so a level is the same on every play.
class ScenePrefabsManager : public LevelLayout {
public:
    static constexpr const char* templatePath = "Prefabs/ScenePrefab";
    int levelLength = defaultLevelLength;
    std::vector<engine::Ref<ScenePrefab>> levelPrefabs;
    std::vector<engine::Ref<Platform>> levelPlatforms;
    // The generator as the build left it: the coins are laid out from here, so that they too are
    // the same on every play whatever else drew numbers before the load was reported done.
    engine::Random::State randomStateAfterBuild{};

    void Awake() override;

    engine::Vector3 GetSceneCenterPos() const;
    int GetCarsAmountInAllPlatform() const;
    int PlatformCount() const override { return static_cast<int>(levelPlatforms.size()); }
    bool FirstBarrierIsGreen() const override;

    // The seed of the random draws that lay out a level.
    static int LayoutSeed(int level, int chunk);
    // How hard a level is, by level number L and chunk c. The drawing ones take
    // from the engine's random generator; their call order is part of the layout.
    static int RailsCount(int level, int chunk);
    static int TrainsCount(int level, int chunk);
    static float MinTrainAmount(int level);
    static float MaxTrainAmount(int level);
    static float MinTrainSpeed(int level);
    static float MaxTrainSpeed(int level);
    static bool MovingPlatform() { return false; }
    static float ParkingFillAmount(int level);

private:
    void BuildLevel(int level);
};

} // namespace Tarvik
