#pragma once

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Ray.h"

namespace engine {

// A perspective view from the entity along its +z, +x right and +y up on screen.
//
// Handedness: world coordinates read left-handed for display (+z into the screen). ViewMatrix is
// the inverse of the camera's placement (position and rotation, no scale) followed by a flip of z,
// which turns "looking along +z" into GL's eye space, looking along -z. ProjectionMatrix is then the
// standard GL perspective (clip z in -1..1). The flip mirrors depth only, never x or y, so a
// triangle that is clockwise in the world's view is clockwise on screen: the GL renderer culls with
// clockwise front faces (see Mesh.h).
//
// Screen points are pixels, x from the left and y from the bottom, over world().screen().
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    // Marks the main camera (see main()).
    bool isMain = false;

    // The first enabled camera marked isMain on an active entity of the current world, or null.
    static Camera* main();

    // Screen width over height (1 for an empty screen).
    float aspect() const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ProjectionMatrix() const { return ProjectionMatrix(aspect()); }

    // x, y in pixels; z is the depth in world units along the camera's forward (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& point) const;
    // From the near plane through the pixel, direction of unit length.
    Ray ScreenPointToRay(const Vector2& pixel) const;
};

} // namespace engine
