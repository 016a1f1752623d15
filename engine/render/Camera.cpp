/*
 * Finds the main camera and converts between world space and screen pixels. World points reach
 * pixels through the view and projection matrices, while rays are built straight from the field of
 * view and aspect, without inverting a matrix. Both directions read the current screen size and
 * count pixel y upwards, so a change to one mapping must be matched in the other.
 */
#include "engine/render/Camera.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/PortableMath.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    // Scanned rather than registered: game code looks the main camera up once and keeps it.
    for (const auto& entity : world->Entities()) {
        if (entity->IsBeingDestroyed() || !entity->activeInHierarchy()) continue;
        if (auto* camera = entity->GetComponent<Camera>(); camera && camera->isMain && camera->enabled())
            return camera;
    }
    return nullptr;
}

float Camera::aspect() const {
    const Screen& screen = world().screen();
    return screen.width > 0 && screen.height > 0 ? float(screen.width) / float(screen.height) : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    Matrix4 placement =
        glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // The camera looks along its local +z but glm::perspective expects the view along -z, so z is
    // flipped after the inverse.
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

Matrix4 Camera::ProjectionMatrix(float aspectRatio) const {
    return glm::perspective(fieldOfView * Mathf::Deg2Rad, aspectRatio, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const {
    glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(point, 1.0f);
    // w is 0 for a point level with the camera, which then lands at the screen centre; behind it w
    // is negative, so x and y come out mirrored and only the negative depth tells.
    Vector2 ndc = clip.w != 0.0f ? Vector2(clip) / clip.w : Vector2(0.0f);
    const Screen& screen = world().screen();
    float depth = glm::dot(point - transform().position(), transform().forward());
    return {(ndc.x + 1.0f) * 0.5f * float(screen.width), (ndc.y + 1.0f) * 0.5f * float(screen.height), depth};
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const {
    const Screen& screen = world().screen();
    Vector2 ndc(screen.width > 0 ? 2.0f * pixel.x / float(screen.width) - 1.0f : 0.0f,
                screen.height > 0 ? 2.0f * pixel.y / float(screen.height) - 1.0f : 0.0f);
    float halfHeight = PortableMath::Tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // The point on the plane one unit in front of the camera, in the camera's own axes.
    Vector3 local(ndc.x * halfHeight * aspect(), ndc.y * halfHeight, 1.0f);
    Quaternion turn = transform().rotation();
    Ray ray;
    // local has z = 1, so scaling by nearClipPlane starts the ray on the near plane, not at the
    // camera.
    ray.origin = transform().position() + turn * (local * nearClipPlane);
    ray.direction = glm::normalize(turn * local);
    return ray;
}

} // namespace engine
