#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

#include <glm/vec2.hpp>

#include <vector>

namespace inputtest {

// What one frame's Update read from the input.
struct Seen {
    bool down = false;
    bool held = false;
    bool up = false;
    glm::vec2 position{0.0f};
    bool backDown = false;
    bool back = false;
    bool backUp = false;
};

class InputProbe : public engine::Component {
public:
    void Update() override {
        const engine::Input& input = world().input();
        frames.push_back({input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0),
                          input.mousePosition(), input.GetKeyDown(engine::KeyCode::escape),
                          input.GetKey(engine::KeyCode::escape), input.GetKeyUp(engine::KeyCode::escape)});
    }
    std::vector<Seen> frames; // frames[0] is the first frame stepped after the probe was added
};

} // namespace inputtest
