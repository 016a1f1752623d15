#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Tarvik {

// The component the host bridge hands its rewarded-video results to.
class AdListener : public engine::Component {
public:
    // The host's result of a rewarded video; "1" means it was watched.
    virtual void RewardVideo(const std::string& code) = 0;
};

} // namespace Tarvik
