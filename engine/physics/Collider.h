#pragma once

#include "engine/core/Component.h"
#include "engine/physics/VolumeShape.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class Rigidbody;
class Transform;

// A physics volume. It takes part in the collision world while it is enabled
// on an active entity; its shape follows the entity's world placement and
// lossy scale, offset by center (in the entity's local frame, scaled).
// Touches that begin reach OnTriggerEnter when either side is a trigger,
// OnCollisionEnter otherwise (see PhysicsWorld).
class Collider : public Component {
public:
    ~Collider() override;

    // Read when a touch is dispatched and by ray casts, so it may change at any time.
    bool isTrigger = false;

    const glm::vec3& center() const { return localCenter; }
    void SetCenter(const glm::vec3& value);

    // The nearest body (enabled, on an active entity) on this entity or an ancestor, or null.
    // While the volume is live this is the body it was filed under: the body is looked up again
    // when the volume goes live, when a body comes or goes, and when the volume's own entity
    // changes parent.
    Rigidbody* attachedRigidbody() const;
    // In the collision world now.
    bool isLive() const { return live; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    Collider();
    // Setters of the dimensions call this; the shape is rebuilt at the next sync.
    void ShapeChanged() { shapeDirty = true; }
    // The shape's kind and dimensions at this lossy scale.
    virtual VolumeShape BuildShape(const glm::vec3& scale) const = 0;

private:
    friend class PhysicsWorld;
    friend class VolumeSweep;

    Rigidbody* FindBody() const;

    glm::vec3 localCenter{0.0f};
    VolumeShape shape;
    const Transform* placement = nullptr; // the entity's transform, kept at hand for the syncs
    Rigidbody* body = nullptr;
    const Transform* parentSeen = nullptr; // parent at the last body look-up
    glm::vec3 builtScale{0.0f};            // lossy scale the shape was built for
    uint64_t syncedStamp = 0;              // 0 never matches a transform's stamp
    size_t registryIndex = 0;
    size_t sweepIndex = 0; // of its entry in the broadphase's list
    bool shapeDirty = true;
    bool live = false;
};

} // namespace engine
