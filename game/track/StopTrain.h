#pragma once

#include "engine/core/Component.h"

namespace Tarvik {

// The crossing's second component, which does nothing when it starts or per frame. No template adds
// it today; it stays because the crossing's vocabulary names it.
class StopTrain : public engine::Component {
public:
    ~StopTrain() override;
};

} // namespace Tarvik
