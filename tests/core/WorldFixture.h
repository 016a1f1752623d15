#pragma once

#include "engine/core/World.h"
#include "tests/core/HookRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::testing {

// A fresh world stepped at the fixed headless rate, and a hook log that
// outlives it (the world's teardown still runs OnDisable/OnDestroy).
class WorldFixture : public ::testing::Test {
protected:
    static constexpr double frameTime = 1.0 / 60.0;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(frameTime);
    }

    HookRecorder& Record(Entity& entity, std::string label) {
        return entity.AddComponent<HookRecorder>(log, std::move(label));
    }

    // An entity with one recorder labelled like the entity.
    HookRecorder& MakeRecorded(const std::string& name, Transform* parent = nullptr) {
        return Record(world.CreateEntity(name, parent), name);
    }

    int Frame() { return static_cast<int>(world.clock().frameCount()); }

    HookLog log;
    World world;
};

// Names the instances of a parameterised test after the `name` field of their row.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

} // namespace engine::testing
