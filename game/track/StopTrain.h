#pragma once

#include "engine/core/Component.h"

namespace Tarvik {

// A marker the platform template carries; it has no behaviour of its own.
class StopTrain : public engine::Component {
public:
    ~StopTrain() override;
};

} // namespace Tarvik
