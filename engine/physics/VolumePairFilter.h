#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

// Keeps pairs that can never report out of the broadphase, so the narrow phase
// never sees them: two static volumes, or two volumes of the same body.
struct VolumePairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

} // namespace engine
