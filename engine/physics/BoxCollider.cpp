#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <glm/common.hpp>

namespace engine {

namespace {
// Bullet degenerates on flat shapes; a hair of thickness keeps a zero-size axis working.
constexpr float thinnest = 1e-4f;
} // namespace

void BoxCollider::SetSize(const glm::vec3& value) {
    boxSize = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) const {
    glm::vec3 halfExtents = glm::max(glm::abs(boxSize * scale) * 0.5f, glm::vec3(thinnest));
    return std::make_unique<btBoxShape>(BulletMath::ToBullet(halfExtents));
}

} // namespace engine
