/*
 * Checks when a mesh renderer draws with a shared material and when it makes its own copy. The
 * fixture gives two renderers in one world the same Material, so a change made through one can be
 * looked for through the other. Calling material() swaps a private copy into the slot, while
 * sharedMaterial() returns what the slot holds without copying.
 */
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
protected:
    World world;
    std::shared_ptr<Material> shared = std::make_shared<Material>("CarStoplight");
    // Declared after world because members are built in order and this initialiser already calls
    // into it.
    MeshRenderer& first = world.CreateEntity("first").AddComponent<MeshRenderer>();
    MeshRenderer& second = world.CreateEntity("second").AddComponent<MeshRenderer>();

    void SetUp() override {
        first.SetSharedMaterial(shared);
        second.SetSharedMaterial(shared);
    }
};

TEST_F(RendererTest, MaterialIsAPrivateCopyMadeOnFirstUse) {
    auto own = first.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "CarStoplight (Instance)");
    own->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));

    // The red went to the copy, so the shared material still has the colour it was constructed
    // with.
    EXPECT_EQ(shared->color(), Color(1.0f));
    EXPECT_EQ(second.sharedMaterial()->color(), Color(1.0f));
    // Later calls hand out the same copy, and it is what the renderer now draws with.
    EXPECT_EQ(first.material(), own);
    EXPECT_EQ(first.sharedMaterial(), own);
}

TEST_F(RendererTest, SharedMaterialChangesReachEveryRendererStillSharing) {
    first.sharedMaterial()->SetColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(second.sharedMaterial()->color(), Color(0.0f, 1.0f, 0.0f, 1.0f));
    // A copy taken afterwards starts from the shared state.
    EXPECT_EQ(second.material()->color(), Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(RendererTest, ReassigningASlotMakesTheNextCopyFresh) {
    auto firstCopy = first.material();
    // Even the same pointer counts as a new assignment: the slot forgets that it owned a copy.
    first.SetSharedMaterial(shared);
    auto secondCopy = first.material();
    EXPECT_NE(secondCopy, firstCopy);
    EXPECT_NE(secondCopy, shared);
    // A copy handed to another renderer is shared there: that renderer copies it again.
    second.SetSharedMaterial(secondCopy);
    EXPECT_NE(second.material(), secondCopy);
}

TEST_F(RendererTest, EachSlotCopiesOnItsOwn) {
    auto glow = std::make_shared<Material>("Glow");
    first.materials.push_back(glow);
    auto slotOne = first.MaterialInstance(1);
    EXPECT_NE(slotOne, glow);
    EXPECT_EQ(first.materials[0], shared); // slot 0 untouched
    EXPECT_EQ(first.MaterialInstance(1), slotOne);
    // With two slots, index 5 is out of range and gives null.
    EXPECT_EQ(first.MaterialInstance(5), nullptr);

    auto& sprite = world.CreateEntity("empty").AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite.material(), nullptr);
    EXPECT_EQ(sprite.sharedMaterial(), nullptr);
}

} // namespace
} // namespace engine
