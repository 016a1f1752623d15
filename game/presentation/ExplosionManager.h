#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

#include <vector>

namespace Tarvik {

class Explosion;

// The pool of explosions: crashed cars (with a bang) and train wagons blowing up (silently).
// Silent bursts are the cleared platform's celebration: when the scene gives a celebration template
// they come from a second pool of its copies (confetti and sparkles), so a player never takes them
// for a crash.
class ExplosionManager : public engine::Component {
public:
    static ExplosionManager* Instance();

    engine::Ref<engine::Entity> firstExplosion;
    std::vector<Explosion*> explosionsBufor;
    int buforLength = 30;
    int buforIndex = 0;
    engine::Ref<engine::Entity> firstCelebration;
    std::vector<Explosion*> celebrationsBufor;
    int celebrationIndex = 0;
    // Where the last explosion with a bang (a crashed car) was shown.
    engine::Vector3 lastCrashPosition{0.0f};

    void Start() override;
    void ShowExplosion(const engine::Vector3& position, float soundVolume);

private:
    void BuildPool(engine::Entity* first, std::vector<Explosion*>& pool, const char* what);
    static void ShowFrom(std::vector<Explosion*>& pool, int& index, const engine::Vector3& position);
};

} // namespace Tarvik
