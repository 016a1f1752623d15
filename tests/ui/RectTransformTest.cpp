/*
 * Checks how UI rectangles get from anchors, pivot, size and parent transforms to canvas units and
 * on to screen pixels. The canvas tests pin the scale factor for various screen shapes; the others
 * place elements in a shared scene and compare rectangles written as x, y, width and height. An
 * element's place has two linked forms, anchored position and local position, and a write to
 * either must show in the other.
 */
#include "engine/ui/RectTransform.h"

#include "engine/math/QuaternionMath.h"
#include "tests/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace engine {
namespace {

using engine::testing::Layout;
using engine::testing::RectNear;

struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    float scale;
};

// A 1080 x 2400 screen fits the reference 1 to 1 in width and 1.25 to 1 in height. Halfway between
// them on a log scale is sqrt(1 * 1.25), about 1.118, not the mean 1.125. A screen of size 0 has
// no finite logarithm and gives 1.
TEST(CanvasTest, ScaleFactorBlendsWidthAndHeightFitOnALogScale) {
    const ScaleCase cases[] = {
        {"half the reference, any match", 540, 960, 0.3f, 0.5f},
        {"taller phone, fit width", 1080, 2400, 0.0f, 1.0f},
        {"taller phone, fit height", 1080, 2400, 1.0f, 1.25f},
        {"taller phone, halfway", 1080, 2400, 0.5f, std::sqrt(1.25f)},
        {"wide window, halfway", 2160, 1920, 0.5f, std::sqrt(2.0f)},
        {"no screen yet", 0, 0, 0.5f, 1.0f},
    };
    World world;
    auto& canvas = world.CreateEntity("Canvas").AddComponent<Canvas>();
    EXPECT_EQ(canvas.referenceResolution, Vector2(1080.0f, 1920.0f));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.screen() = {c.width, c.height};
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
    }
}

// Expand takes the smaller of the two ratios: 720 x 960 gives 0.667 by width and 0.5 by height, so
// 0.5 is used and the canvas measures 1440 x 1920 units.
TEST(CanvasTest, ExpandFitsTheWholeReferenceOnEveryScreenShape) {
    struct Case {
        const char* name;
        int width, height;
        float scale;
    } cases[] = {
        {"9:16 phone", 540, 960, 0.5f},
        {"tall phone: the width decides", 540, 1170, 0.5f},
        {"3:4 tablet: the height decides", 720, 960, 0.5f},
        {"square", 800, 800, 800.0f / 1920.0f},
        {"landscape window", 960, 540, 540.0f / 1920.0f},
    };
    World world;
    auto& canvas = world.CreateEntity("Canvas").AddComponent<Canvas>();
    canvas.screenMatchMode = Canvas::ScreenMatchMode::expand;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.screen() = {c.width, c.height};
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        // On the deciding side the size equals the reference, so rounding may leave it a hair
        // below.
        EXPECT_GE(canvas.size().x, 1080.0f - 0.01f);
        EXPECT_GE(canvas.size().y, 1920.0f - 0.01f);
    }
}

struct RectCase {
    const char* name;
    engine::testing::Layout layout;
    Rect canvasRect; // rect() in canvas units, relative to the pivot
    Rect screen;     // pixels
};

class RectTransformTest : public ::testing::Test, public engine::testing::UiScene {};

// The screen of 540 x 1200 pixels at scale 0.5 makes a canvas of 1080 x 2400 units. Size is the
// anchor span plus sizeDelta: stretched, 1080 - 100 = 980 by 2400 - 200 = 2200. The rect starts at
// minus pivot times size, (-490, -1100); halved and counted from the screen centre (270, 600),
// that is pixel (25, 50).
TEST_F(RectTransformTest, RectFromAnchorsPivotAndSizeDeltaThroughTheScaledCanvas) {
    const RectCase cases[] = {
        {"centred, fixed size",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
         {-100, -50, 200, 100},
         {220, 575, 100, 50}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}},
         {-490, -1100, 980, 2200},
         {25, 50, 490, 1100}},
        {"top right corner, pivot in the corner",
         {{1, 1}, {1, 1}, {1, 1}, {300, 120}, {-20, -40}},
         {-300, -120, 300, 120},
         {380, 1120, 150, 60}},
        {"bottom strip",
         {{0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 30}},
         {-540, 0, 1080, 150},
         {0, 15, 540, 75}},
        {"left half, pivot left",
         {{0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {10, 0}},
         {0, -1200, 540, 2400},
         {5, 0, 270, 1200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& element = Element(c.name, canvasEntity(), c.layout);
        EXPECT_TRUE(RectNear(element.rect(), c.canvasRect));
        EXPECT_TRUE(RectNear(element.ScreenRect(), c.screen));
    }
}

TEST_F(RectTransformTest, AncestorsScaleAndPlaceTheirChildren) {
    RectTransform& panel =
        Element("panel", canvasEntity(), {.sizeDelta = {400, 400}, .anchoredPosition = {100, 0}});
    // The panel's 2 and the canvas's 0.5 cancel out, so 50 units cover 50 pixels. The icon's
    // corner at canvas (-280, -360) lands on pixel (270 - 140, 600 - 180) = (130, 420).
    panel.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    RectTransform& icon = Element("icon", panel.entity(),
                                  {.anchorMin = {0, 0},
                                   .anchorMax = {0, 0},
                                   .pivot = {0, 0},
                                   .sizeDelta = {50, 50},
                                   .anchoredPosition = {10, 20}});
    // In the panel: corner at (-200, -200), icon from (-190, -180); doubled and moved 100 to the right.
    EXPECT_TRUE(RectNear(icon.ScreenRect(), {130, 420, 50, 50}));

    std::array<Vector3, 4> corners;
    icon.GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 130.0f, 1e-3f); // bottom left
    EXPECT_NEAR(corners[0].y, 420.0f, 1e-3f);
    EXPECT_NEAR(corners[1].y, 470.0f, 1e-3f); // top left
    EXPECT_NEAR(corners[2].x, 180.0f, 1e-3f); // top right
    EXPECT_NEAR(corners[3].y, 420.0f, 1e-3f); // bottom right
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheElementAndTheLastWriteWins) {
    RectTransform& badge = Element(
        "badge", canvasEntity(), {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .anchoredPosition = {-60, -60}});
    // Local positions count from the canvas centre. The top right anchor lies at (540, 1200), so
    // the offset of -60 gives (480, 1140).
    EXPECT_EQ(badge.transform().localPosition(), Vector3(480.0f, 1140.0f, 0.0f));

    // UI animation slides local positions.
    badge.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The anchored position is derived back from the local one: 0 - 540 and 0 - 1200.
    EXPECT_EQ(badge.anchoredPosition(), Vector2(-540.0f, -1200.0f));
    EXPECT_TRUE(RectNear(badge.ScreenRect(), {245, 575, 50, 50}));

    badge.SetAnchoredPosition({-60.0f, -60.0f});
    EXPECT_EQ(badge.transform().localPosition(), Vector3(480.0f, 1140.0f, 0.0f));
}

TEST_F(RectTransformTest, AnchoredElementsFollowTheirAnchorsToAnotherScreenSize) {
    RectTransform& badge = Element("badge", canvasEntity(),
                                   {.anchorMin = {1, 1},
                                    .anchorMax = {1, 1},
                                    .pivot = {1, 1},
                                    .sizeDelta = {300, 120},
                                    .anchoredPosition = {-20, -40}});
    EXPECT_TRUE(RectNear(badge.ScreenRect(), {380, 1120, 150, 60}));
    // The scale stays 0.5, but the canvas shrinks from 2400 to 1920 units in height, so the top
    // anchor drops from 1200 to 960. The stored offset is unchanged, and the local y becomes 960 -
    // 40 = 920. No step is needed before the new values can be read.
    world.screen() = {540, 960};
    EXPECT_TRUE(RectNear(badge.ScreenRect(), {380, 880, 150, 60}));
    EXPECT_EQ(badge.anchoredPosition(), Vector2(-20.0f, -40.0f));
    EXPECT_EQ(badge.transform().localPosition(), Vector3(520.0f, 920.0f, 0.0f));
}

TEST_F(RectTransformTest, AnchorAndPivotChangesKeepTheAnchoredPosition) {
    RectTransform& bar =
        Element("bar", canvasEntity(), {.sizeDelta = {200, 100}, .anchoredPosition = {50, 0}});
    // The pivot point stays at pixel 270 + 25 = 295. With pivot x at 0 it is now the left edge,
    // which was at 245 before.
    bar.SetPivot({0.0f, 0.5f});
    EXPECT_EQ(bar.anchoredPosition(), Vector2(50.0f, 0.0f));
    EXPECT_TRUE(RectNear(bar.ScreenRect(), {295, 575, 100, 50})); // pivot stays, the bar grows rightwards
    // The same offset now counts from the bottom left corner of the screen: 50 units are 25
    // pixels, and the vertically centred pivot leaves half of the 50 pixel height below the edge.
    bar.SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(bar.anchoredPosition(), Vector2(50.0f, 0.0f));
    EXPECT_TRUE(RectNear(bar.ScreenRect(), {25, -25, 100, 50}));
}

TEST_F(RectTransformTest, ContainsFollowsRotationAndScale) {
    RectTransform& slab = Element("slab", canvasEntity(), {.sizeDelta = {200, 100}});
    // Canvas (0, 80) and (80, 0): 40 pixels above and right of the screen centre (270, 600).
    Vector2 above(270.0f, 640.0f), beside(310.0f, 600.0f);
    // The slab reaches 50 pixels sideways and 25 up from the centre, so a point 40 away is inside
    // only to the side. The quarter turn swaps the two.
    EXPECT_FALSE(slab.Contains(above));
    EXPECT_TRUE(slab.Contains(beside));
    slab.transform().SetLocalRotation(QuaternionMath::Euler(0.0f, 0.0f, 90.0f));
    EXPECT_TRUE(slab.Contains(above));
    EXPECT_FALSE(slab.Contains(beside));
    EXPECT_TRUE(RectNear(slab.ScreenRect(), {245, 550, 50, 100}));
    // At zero scale the element has no area and its transform cannot be inverted, so even its
    // centre counts as outside.
    slab.transform().SetLocalScale(Vector3(0.0f));
    EXPECT_FALSE(slab.Contains({270.0f, 600.0f}));
}

} // namespace
} // namespace engine
