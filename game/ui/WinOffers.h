#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tarvik {

class GameManager;

// What a won level offers before the next one, for as long as no result screen of its own takes
// the board: the result board comes up, the rate-me popup may ask, and after the count-up's time
// the daily bonus may show. Steps aside (does nothing) when the result board is already up.
class WinOffers : public engine::Component {
public:
    float countUpSeconds = 1.0f;

    void Start() override;
    void OnDestroy() override;

private:
    void HandleGameWin();
    engine::Routine OffersCor();

    engine::Ref<GameManager> joinedGame;
};

} // namespace Tarvik
