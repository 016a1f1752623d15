#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around center along a local axis (direction 0, 1, 2 = x, y, z).
// height is the full length including both caps; a height below twice the
// radius gives a sphere. The radius scales with the larger of the two other
// axes of the lossy scale, the height with its own axis.
class CapsuleCollider : public Collider {
public:
    float radius() const { return capsuleRadius; }
    float height() const { return capsuleHeight; }
    int direction() const { return axis; }
    void SetRadius(float value);
    void SetHeight(float value);
    // Values other than 0, 1 and 2 are refused (logged).
    void SetDirection(int value);

protected:
    VolumeShape BuildShape(const glm::vec3& scale) const override;

private:
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2.0f;
    int axis = 1;
};

} // namespace engine
