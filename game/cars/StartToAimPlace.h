#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"

namespace Tarvik {

// A trigger on the road where launched cars start steering towards their place.
class StartToAimPlace : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Tarvik
