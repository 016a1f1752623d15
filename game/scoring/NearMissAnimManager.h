#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Tarvik {

class NearMissTxtAnim;

// Near misses: a horn at every brush with a train, and a tenth of a second after the last one the
// caption flies up and the level's count grows, unless a crash came first.
class NearMissAnimManager : public engine::Component {
public:
    static NearMissAnimManager* Instance();

    engine::Ref<engine::Entity> firstObject;
    int buforLength = 1;
    std::vector<NearMissTxtAnim*> txtsBufor;
    int buforIndex = 0;

    void Start() override;
    void ShowNearMiss();
    void CancelNearMiss();

private:
    void BuildPool();
    engine::Routine ShowNearMissCor();
};

} // namespace Tarvik
