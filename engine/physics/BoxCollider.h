#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size (full edge lengths in the local frame) around center. Against spheres,
// capsules and rays its edges and corners are rounded by up to 4 cm; two boxes meet as sharp ones.
class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return boxSize; }
    void SetSize(const glm::vec3& value);

protected:
    VolumeShape BuildShape(const glm::vec3& scale) const override;

private:
    glm::vec3 boxSize{1.0f};
};

} // namespace engine
