#include "engine/physics/BoxCollider.h"



#include <glm/common.hpp>

#include <algorithm>

namespace engine {

namespace {
// A hair of thickness keeps a zero-size axis a solid with faces.
constexpr float thinnest = 1e-4f;
// Edges and corners are rounded by up to 4 cm (a tenth of the thinnest half size on small boxes)
// where round shapes and rays meet them: a car grazing a wagon's corner touches as it always has.
constexpr float largestRounding = 0.04f;
} // namespace

void BoxCollider::SetSize(const glm::vec3& value) {
    boxSize = value;
    ShapeChanged();
}

VolumeShape BoxCollider::BuildShape(const glm::vec3& scale) const {
    VolumeShape shape;
    shape.kind = VolumeShape::Kind::box;
    shape.halfExtents = glm::max(glm::abs(boxSize * scale) * 0.5f, glm::vec3(thinnest));
    shape.rounding = std::min(largestRounding, 0.1f * std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z}));
    return shape;
}

} // namespace engine
