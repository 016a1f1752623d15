#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

#include <vector>

namespace Tarvik {

class Explosion;

// The pool of explosions: crashed cars (with a bang) and train wagons blowing up (silently).
class ExplosionManager : public engine::Component {
public:
    static ExplosionManager* Instance();

    engine::Ref<engine::Entity> firstExplosion;
    std::vector<Explosion*> explosionsBufor;
    int buforLength = 30;
    int buforIndex = 0;

    void Start() override;
    void ShowExplosion(const engine::Vector3& position, float soundVolume);

private:
    void BuildPool();
};

} // namespace Tarvik
