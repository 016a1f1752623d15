#pragma once

#include "engine/math/MathTypes.h"

namespace engine {

// An axis-aligned box given by its centre and full size.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 size{0.0f};

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }

    static Bounds MinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, max - min}; }

    // Grows the box just enough to hold point.
    void Encapsulate(const Vector3& point) { *this = MinMax(glm::min(min(), point), glm::max(max(), point)); }

    bool Contains(const Vector3& point) const {
        return glm::all(glm::greaterThanEqual(point, min())) && glm::all(glm::lessThanEqual(point, max()));
    }

    bool operator==(const Bounds&) const = default;
};

} // namespace engine
