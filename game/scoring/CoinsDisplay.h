#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Tarvik {

class CurrencyManager;

// The player's coin total in a UI text of its own entity.
class CoinsDisplay : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void Start() override;
    void OnDestroy() override;
    void HandleCoinsChange(int value);

private:
    engine::Ref<CurrencyManager> joinedCurrency;
};

} // namespace Tarvik
