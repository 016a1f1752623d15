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
    // by: the car that brushed the train (any tag that tells cars apart), for WithdrawNearMiss.
    void ShowNearMiss(const void* by = nullptr);
    void CancelNearMiss();
    // A crash: no caption starts now and the shown ones go, so the explosion reads alone.
    void HideAllForCrash();
    // A car that crashed: a pending near miss is dropped, and the caption of one it had already
    // scored leaves the screen, so a crash never reads as a near miss (the count stands).
    void WithdrawNearMiss(const void* by);

private:
    const void* pendingBy = nullptr;
    const void* countedBy = nullptr;
    NearMissTxtAnim* countedCaption = nullptr;

    void BuildPool();
    engine::Routine ShowNearMissCor();
};

} // namespace Tarvik
