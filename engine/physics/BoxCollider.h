#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size (full edge lengths in the local frame) around center.
class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return boxSize; }
    void SetSize(const glm::vec3& value);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) const override;

private:
    glm::vec3 boxSize{1.0f};
};

} // namespace engine
