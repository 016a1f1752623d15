/*
 * Builds the small UI world that tests start from and compares rectangles for them. UiScene owns
 * the World and makes a first canvas in its constructor; further canvases and elements are
 * entities of that same world, so the references handed back are useful only while the scene
 * lives. An element goes under the entity passed as its parent, either as a bare RectTransform or
 * with an Image on top. RectNear stands apart and needs no scene.
 */
#pragma once

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine::testing {

// The defaults give a 100 x 100 box centred on its parent. Tests fill this both by position and by
// field name, so the order of the fields matters: they share one type, and a swap would still
// compile for positional lists.
struct Layout {
    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 sizeDelta{100.0f};
    Vector2 anchoredPosition{0.0f};
};

// A world with one canvas at a screen that is not the reference one: 540 x 1200 pixels, matched on
// width, so one canvas unit is half a pixel and the canvas is 1080 x 2400 units.
struct UiScene {
    UiScene() {
        world.screen() = {540, 1200};
        canvas = &AddCanvas("Canvas", 0);
    }

    Canvas& AddCanvas(const std::string& name, int sortingOrder) {
        Entity& root = world.CreateEntity(name);
        auto& made = root.AddComponent<Canvas>();
        made.matchWidthOrHeight = 0.0f;
        made.sortingOrder = sortingOrder;
        root.AddComponent<RectTransform>();
        return made;
    }

    // Parenting happens at creation, so elements made later under one parent are later siblings.
    RectTransform& Element(const std::string& name, Entity& parent, const Layout& layout = {}) {
        Entity& entity = world.CreateEntity(name, &parent.transform());
        auto& rect = entity.AddComponent<RectTransform>();
        rect.SetAnchors(layout.anchorMin, layout.anchorMax);
        rect.SetPivot(layout.pivot);
        rect.SetSizeDelta(layout.sizeDelta);
        rect.SetAnchoredPosition(layout.anchoredPosition);
        return rect;
    }

    Image& ImageElement(const std::string& name, Entity& parent, const Layout& layout = {}) {
        return Element(name, parent, layout).entity().AddComponent<Image>();
    }

    Entity& canvasEntity() { return canvas->entity(); }

    World world;
    Canvas* canvas = nullptr;
};

// Each field may differ by up to the tolerance, inclusive: with the default, 100.0005 matches 100
// but 100.002 does not. A NaN field fails, since its comparison is false.
inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected,
                                           float tolerance = 1e-3f) {
    bool near = std::abs(actual.x - expected.x) <= tolerance &&
                std::abs(actual.y - expected.y) <= tolerance &&
                std::abs(actual.width - expected.width) <= tolerance &&
                std::abs(actual.height - expected.height) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got x " << actual.x << " y " << actual.y << " w " << actual.width
                                         << " h " << actual.height << ", expected x " << expected.x << " y "
                                         << expected.y << " w " << expected.width << " h " << expected.height;
}

} // namespace engine::testing
