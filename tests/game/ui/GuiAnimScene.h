#pragma once

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GuiImageAnim.h"
#include "game/ui/GuiRectAnim.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Tarvik::testing {

// A canvas of 1080 x 2400 units (540 x 1200 pixels matched on width). Elements are made inside a
// build, as a scene builder would, so the fields set after AddComponent are seen by Awake.
class GuiAnimScene : public ::testing::Test, public engine::testing::UiScene {
protected:
    static constexpr double frame = 1.0 / 60.0;

    // A 200 x 100 element centred on the canvas at local position (x, y).
    engine::Entity& Panel(const std::string& name, engine::Entity& parent, engine::Vector2 at = {10, 20}) {
        engine::testing::Layout layout;
        layout.sizeDelta = {200.0f, 100.0f};
        layout.anchoredPosition = at;
        return Element(name, parent, layout).entity();
    }

    GuiRectAnim& SlidingPanel(const std::string& name, GuiRectAnim::AnimDirection direction,
                              engine::Entity* parent = nullptr) {
        auto& anim = Panel(name, parent ? *parent : canvasEntity()).AddComponent<GuiRectAnim>();
        anim.myDirection = direction;
        return anim;
    }

    GuiImageAnim& FadingImage(const std::string& name, engine::Color color,
                              engine::Entity* parent = nullptr) {
        engine::Entity& entity = Panel(name, parent ? *parent : canvasEntity());
        entity.AddComponent<engine::Image>().color = color;
        return entity.AddComponent<GuiImageAnim>();
    }

    void Run(double seconds) {
        for (double elapsed = 0.0; elapsed < seconds - 1e-9; elapsed += frame) world.Step(frame);
    }

    // Steps until the component goes idle (or the limit); returns the real time that took.
    double RunUntilIdle(const engine::Component& component, double limit = 10.0) {
        double elapsed = 0.0;
        while (component.enabled() && elapsed < limit) {
            world.Step(frame);
            elapsed += frame;
        }
        return elapsed;
    }

    engine::Vector3 LocalPosition(const engine::Component& component) {
        return component.entity().transform().localPosition();
    }
};

inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-3f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), engine::Vector3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

} // namespace Tarvik::testing
