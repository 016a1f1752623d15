#pragma once

#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace engine {

class Entity;

enum class Space { world, self };

// Placement of an entity: local position, rotation and scale relative to the
// parent. Local setters mark the subtree dirty; world values are computed on
// demand and cached until the next change above or at the node.
class Transform : public Object {
public:
    explicit Transform(Entity& owner) : owner(&owner) {}
    ~Transform() override;

    Entity& entity() const { return *owner; }

    glm::vec3 localPosition() const { return localPos; }
    glm::quat localRotation() const { return localRot; }
    glm::vec3 localScale() const { return localScl; }
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalScale(const glm::vec3& value);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& value);
    void SetRotation(const glm::quat& value);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 forward() const; // +z of the world rotation
    glm::vec3 right() const;   // +x
    glm::vec3 up() const;      // +y

    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;

    void Translate(const glm::vec3& offset, Space relativeTo = Space::self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    Transform* parent() const { return parentTransform; }
    // Re-parents; keeps the world placement when worldPositionStays, else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    // Grows whenever the world placement of this node may have changed since
    // it was last read; lets physics skip volumes that did not move.
    uint64_t changeStamp() const { return stamp; }

private:
    friend class Entity;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    Entity* owner;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScl{1.0f};
    mutable glm::mat4 world{1.0f};
    mutable glm::mat4 inverseWorld{1.0f}; // of `world`, kept only while that is clean
    mutable bool worldDirty = true;
    mutable bool inverseKept = false;
    uint64_t stamp = 1;
};

} // namespace engine
