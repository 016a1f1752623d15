/*
 * Checks the Transform hierarchy by building small trees in a World and comparing local and world
 * placement with values worked out by hand. The fixture supplies one parent that is moved, turned
 * and scaled at once, so a mistake in the order of those three steps changes the result. Later
 * tests cover path lookup, sibling order, refusal of cycles and the change stamps that tell
 * consumers when a world placement may differ.
 */
#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "tests/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
namespace {

using testing::SameRotation;
using testing::VectorsNear;

// Absolute tolerance for the vector comparisons, wide enough for float rounding through a
// quaternion and a scale.
constexpr float tolerance = 1e-4f;

// Parent at (10, 0, 0), turned 90 degrees about +y (so +z goes to +x and +x to -z), scaled 2.
class TransformTest : public ::testing::Test {
protected:
    TransformTest() {
        parent.SetPosition({10.0f, 0.0f, 0.0f});
        parent.SetRotation(QuaternionMath::Euler(0.0f, 90.0f, 0.0f));
        parent.SetLocalScale({2.0f, 2.0f, 2.0f});
    }

    // Creates an entity and returns its transform, as a root unless a parent is given. The world
    // owns the entity, so the reference is good only while the fixture lives.
    Transform& Make(const std::string& name, Transform* under = nullptr) {
        return world.CreateEntity(name, under).transform();
    }

    // Must be declared before parent, whose initializer calls Make and so needs a constructed
    // world. Members are initialized in declaration order, before the constructor body places the
    // parent.
    World world;
    Transform& parent = Make("Parent");
};

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementWhenAsked) {
    Transform& child = Make("Child");
    child.SetPosition({1.0f, 2.0f, 3.0f});

    child.SetParent(&parent, true);

    EXPECT_TRUE(VectorsNear(child.position(), {1.0f, 2.0f, 3.0f}, tolerance));
    EXPECT_TRUE(SameRotation(child.rotation(), QuaternionIdentity));
    EXPECT_TRUE(VectorsNear(child.lossyScale(), {1.0f, 1.0f, 1.0f}, tolerance));
    // Undo the parent step by step: (1, 2, 3) minus (10, 0, 0) is (-9, 2, 3), turning back by 90
    // degrees gives (-3, 2, -9), and halving gives (-1.5, 1, -4.5).
    EXPECT_TRUE(VectorsNear(child.localPosition(), {-1.5f, 1.0f, -4.5f}, tolerance));
    EXPECT_TRUE(SameRotation(child.localRotation(), QuaternionMath::Euler(0.0f, -90.0f, 0.0f)));
    EXPECT_TRUE(VectorsNear(child.localScale(), {0.5f, 0.5f, 0.5f}, tolerance));

    // Detaching with the world placement kept turns the world values back into local ones, so the
    // round trip must end at the starting numbers.
    child.SetParent(nullptr, true);
    EXPECT_TRUE(VectorsNear(child.localPosition(), {1.0f, 2.0f, 3.0f}, tolerance));
    EXPECT_TRUE(VectorsNear(child.localScale(), {1.0f, 1.0f, 1.0f}, tolerance));
}

TEST_F(TransformTest, SetParentKeepsTheLocalPlacementOtherwise) {
    Transform& child = Make("Child");
    child.SetPosition({1.0f, 2.0f, 3.0f});

    child.SetParent(&parent, false);

    EXPECT_TRUE(VectorsNear(child.localPosition(), {1.0f, 2.0f, 3.0f}, tolerance));
    EXPECT_TRUE(SameRotation(child.localRotation(), QuaternionIdentity));
    EXPECT_TRUE(VectorsNear(child.localScale(), {1.0f, 1.0f, 1.0f}, tolerance));
    // The local values are untouched, so the world position moves: (1, 2, 3) doubled is (2, 4, 6),
    // turned it is (6, 4, -2), and adding the parent's position gives (16, 4, -2).
    EXPECT_TRUE(VectorsNear(child.position(), {16.0f, 4.0f, -2.0f}, tolerance));
    EXPECT_TRUE(SameRotation(child.rotation(), QuaternionMath::Euler(0.0f, 90.0f, 0.0f)));
    EXPECT_TRUE(VectorsNear(child.lossyScale(), {2.0f, 2.0f, 2.0f}, tolerance));
}

TEST_F(TransformTest, WorldPlacementComposesThroughARotatedScaledParent) {
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({1.0f, 0.0f, 0.0f});
    child.SetLocalRotation(QuaternionMath::Euler(0.0f, 90.0f, 0.0f));
    Transform& grandchild = Make("Grandchild", &child);
    grandchild.SetLocalPosition({0.0f, 0.0f, 1.0f});

    // Local (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and lands at (10, 0, -2). The two
    // quarter turns add up to a half turn, which is why forward and right both come out negated.
    EXPECT_TRUE(VectorsNear(child.position(), {10.0f, 0.0f, -2.0f}, tolerance));
    EXPECT_TRUE(VectorsNear(child.forward(), {0.0f, 0.0f, -1.0f}, tolerance));
    EXPECT_TRUE(VectorsNear(child.right(), {-1.0f, 0.0f, 0.0f}, tolerance));
    // In the child's frame (0, 0, 1) turns to (1, 0, 0), and the child's own offset makes it (2,
    // 0, 0). The parent then takes that to (4, 0, 0), (0, 0, -4) and finally (10, 0, -4). Column 3
    // of the matrix holds the translation and must agree.
    EXPECT_TRUE(VectorsNear(grandchild.position(), {10.0f, 0.0f, -4.0f}, tolerance));
    EXPECT_TRUE(VectorsNear(glm::vec3(grandchild.localToWorldMatrix()[3]), {10.0f, 0.0f, -4.0f}, tolerance));
    EXPECT_TRUE(VectorsNear(parent.TransformPoint({0.0f, 0.0f, 1.0f}), {12.0f, 0.0f, 0.0f}, tolerance));
    EXPECT_TRUE(
        VectorsNear(parent.InverseTransformPoint({12.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 1.0f}, tolerance));

    // World setters write the local values that produce them.
    child.SetPosition({0.0f, 0.0f, 0.0f});
    child.SetRotation(QuaternionIdentity);
    // The world origin is (-10, 0, 0) from the parent. Turned back it is (0, 0, -10), and halved
    // it is (0, 0, -5). The grandchild keeps its local (0, 0, 1), which the inherited scale of 2
    // now puts at z = 2.
    EXPECT_TRUE(VectorsNear(child.localPosition(), {0.0f, 0.0f, -5.0f}, tolerance));
    EXPECT_TRUE(SameRotation(child.localRotation(), QuaternionMath::Euler(0.0f, -90.0f, 0.0f)));
    EXPECT_TRUE(VectorsNear(grandchild.position(), {0.0f, 0.0f, 2.0f}, tolerance));
}

TEST_F(TransformTest, FindFollowsPathsOfDirectChildren) {
    Transform& a = Make("a", &parent);
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    Transform& d = Make("d", &parent);
    struct Case {
        const char* path;
        Transform* expected;
    };
    // Each path step looks only at the direct children of the node reached so far. So "b" fails
    // from the parent although it exists deeper down, and "a/c" fails because c sits under b. A
    // missing step at either end of the path gives null.
    const Case cases[] = {
        {"a", &a},        {"d", &d},        {"a/b", &b},      {"a/b/c", &c}, {"b", nullptr},
        {"a/c", nullptr}, {"a/x", nullptr}, {"x/b", nullptr}, {"", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(parent.Find(k.path), k.expected);
    }
}

TEST_F(TransformTest, ChildrenKeepTheirSiblingOrder) {
    Transform& first = Make("first", &parent);
    Transform& second = Make("second", &parent);
    Transform& third = Make("third", &parent);
    // Joins the child names in index order, with a space after each one, the last included.
    auto names = [this] {
        std::string joined;
        for (int i = 0; i < parent.childCount(); ++i) joined += parent.GetChild(i)->entity().name() + " ";
        return joined;
    };
    EXPECT_EQ(names(), "first second third ");
    EXPECT_EQ(third.GetSiblingIndex(), 2);

    third.SetSiblingIndex(0);
    EXPECT_EQ(names(), "third first second ");
    EXPECT_EQ(first.GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, here 2.
    third.SetSiblingIndex(99);
    EXPECT_EQ(names(), "first second third ");

    // Removing the middle child closes the gap, so index 2 is now out of range. GetChild answers
    // null for that and for a negative index.
    second.SetParent(nullptr);
    EXPECT_EQ(names(), "first third ");
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(parent.GetChild(2), nullptr);
    EXPECT_EQ(parent.GetChild(-1), nullptr);
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
    Transform& child = Make("Child", &parent);
    Transform& grandchild = Make("Grandchild", &child);
    // The first call would put the parent below its own descendant, the second below itself. Both
    // must leave every link as it was, or walking up to the root would never end.
    parent.SetParent(&grandchild);
    parent.SetParent(&parent);
    EXPECT_EQ(parent.parent(), nullptr);
    EXPECT_EQ(grandchild.parent(), &child);
    EXPECT_TRUE(grandchild.IsChildOf(parent));
    EXPECT_EQ(&grandchild.root(), &parent);
}

// Physics skips volumes whose stamp did not change, so a stamp must move whenever
// something above it moves, including after the node's world values were read.
TEST_F(TransformTest, ChangeStampGrowsWhenAnythingAboveMoves) {
    Transform& child = Make("Child", &parent);
    Transform& grandchild = Make("Grandchild", &child);
    Transform& elsewhere = Make("Elsewhere");
    Transform& newParent = Make("NewParent");
    struct Case {
        const char* name;
        std::function<void()> move;
    };
    // The rows run in order on one tree and build on each other: "grandparent moved" only affects
    // the child because the row before it put the parent under newParent.
    const Case cases[] = {
        {"parent moved",
         [&] {
             parent.SetPosition({3.0f, 0.0f, 0.0f});
         }},
        {"parent moved again",
         [&] {
             parent.Translate({0.0f, 1.0f, 0.0f});
         }},
        {"parent turned",
         [&] {
             parent.Rotate({0.0f, 45.0f, 0.0f});
         }},
        {"parent scaled",
         [&] {
             parent.SetLocalScale({3.0f, 3.0f, 3.0f});
         }},
        {"parent re-parented", [&] { parent.SetParent(&newParent); }},
        {"grandparent moved",
         [&] {
             newParent.SetLocalPosition({0.0f, 0.0f, 7.0f});
         }},
        {"child re-parented keeping local", [&] { child.SetParent(&newParent, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reading the world values is what consumers do after comparing stamps.
        (void)child.position();
        (void)grandchild.position();
        (void)elsewhere.position();
        const uint64_t childBefore = child.changeStamp();
        const uint64_t grandchildBefore = grandchild.changeStamp();
        const uint64_t elsewhereBefore = elsewhere.changeStamp();
        c.move();
        // The stamp has to grow, not merely differ, for both levels below the change. The
        // unrelated root must keep its stamp exactly, so a counter shared by all transforms and
        // read directly would fail.
        EXPECT_GT(child.changeStamp(), childBefore);
        EXPECT_GT(grandchild.changeStamp(), grandchildBefore);
        EXPECT_EQ(elsewhere.changeStamp(), elsewhereBefore);
    }
}

} // namespace
} // namespace engine
