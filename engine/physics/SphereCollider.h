#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around center; its radius grows with the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    float radius() const { return sphereRadius; }
    void SetRadius(float value);

protected:
    VolumeShape BuildShape(const glm::vec3& scale) const override;

private:
    float sphereRadius = 0.5f;
};

} // namespace engine
