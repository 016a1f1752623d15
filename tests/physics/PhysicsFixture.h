#pragma once

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

// Writes every touch its entity hears as "receiver <kind> other", where other
// is the entity of the other volume.
class TouchRecorder : public Component {
public:
    explicit TouchRecorder(std::vector<std::string>& heard) : heard(heard) {}

    void OnTriggerEnter(Collider& other) override { Hear("trigger", other); }
    void OnCollisionEnter(Collider& other) override { Hear("collision", other); }

    // Runs after the touch is written down.
    std::function<void(Collider& other)> onTouch;
    std::vector<Collider*> others;

private:
    void Hear(const char* kind, Collider& other) {
        heard.push_back(entity().name() + " " + kind + " " + other.entity().name());
        others.push_back(&other);
        if (onTouch) onTouch(other);
    }

    std::vector<std::string>& heard;
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr double frameStep = 1.0 / 60.0;

    // An entity that hears its touches, optionally holding a body.
    Entity& Make(const std::string& name, glm::vec3 position, bool withBody, Transform* parent = nullptr) {
        Entity& entity = world.CreateEntity(name, parent);
        entity.transform().SetLocalPosition(position);
        if (withBody) entity.AddComponent<Rigidbody>();
        entity.AddComponent<TouchRecorder>(heard);
        return entity;
    }

    void Step() { world.Step(frameStep); }

    // What was heard since the last call.
    std::vector<std::string> Heard() {
        std::vector<std::string> result;
        result.swap(heard);
        return result;
    }

    std::vector<std::string> heard; // outlives the world's recorders
    World world;
};

} // namespace engine::testing
