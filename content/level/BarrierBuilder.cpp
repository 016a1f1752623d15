#include "content/level/BarrierBuilder.h"

#include "content/Palette.h"
#include "content/SceneKit.h"
#include "content/level/PlatformDimensions.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "game/track/Szlaban.h"

namespace content::BarrierBuilder {

namespace Dim = PlatformDimensions;
using engine::Vector3;
using SceneKit::Child;
using SceneKit::MakeStatic;
using SceneKit::MeshChild;

namespace {

// The watch's volume is 10 deep in its own frame (behind it along -z); stretching the watch
// makes it reach over every rail.
constexpr float watchDepth = 10.0f;
constexpr float watchStretch = (Dim::crossingNearZ - Dim::crossingFarZ) / watchDepth;
// The volume is 10 wide; widened to 26 it sees a train some 13 units before the crossing on every
// rail, so the light turns red while the player can still wait, not when the train is already there.
constexpr float watchWidth = 2.6f;

engine::SpriteRenderer& Glow(engine::World& world, engine::Transform& post, const char* name, float height,
                             float size, std::shared_ptr<engine::Material> material, float alpha) {
    engine::Entity& glow = Child(world, name, post, {0.0f, height, -0.35f});
    auto& sprite = glow.AddComponent<engine::SpriteRenderer>();
    sprite.materials.push_back(std::move(material));
    sprite.size = {size, size};
    sprite.color = {1.0f, 1.0f, 1.0f, alpha};
    return sprite;
}

void BuildPost(engine::World& world, engine::Transform& watch, Tarvik::Szlaban& barrier) {
    // Undo the watch's stretch so the post and its arm keep their shape (no turn between
    // the two, so nothing shears).
    const float postX = Dim::roadWidth * 0.5f + 1.2f;
    engine::Entity& post = Child(world, "Post", watch,
                                 {postX / watchWidth, 0.0f, (Dim::barrierPostZ - Dim::crossingNearZ) / watchStretch});
    post.transform().SetLocalScale({1.0f / watchWidth, 1.0f, 1.0f / watchStretch});
    // Only the pole stands still: the arm turns on its joint.
    MakeStatic(MeshChild(world, "Pole", post.transform(),
                         engine::MeshBuilder::Box({0.5f, 5.4f, 0.5f}, {0.0f, 2.7f, 0.0f}),
                         Palette::BarrierPost()));

    engine::Entity& joint = Child(world, "Joint", post.transform(), {0.0f, 2.0f, 0.0f});
    // One arm for every barrier, so the renderer draws them together.
    static const auto arm =
        engine::MeshBuilder::Box({Dim::roadWidth + 1.6f, 0.3f, 0.3f}, {-(Dim::roadWidth + 1.6f) * 0.5f, 0.0f, 0.0f});
    MeshChild(world, "Arm", joint.transform(), arm, Palette::BarrierArm());
    barrier.joint = &joint.transform();

    // Large soft halos: the lights must read from the play camera, some 100 units away.
    barrier.glowRed = &Glow(world, post.transform(), "GlowRed", 4.6f, 6.0f, Palette::GlowRed(), 0.8f);
    barrier.glowRedCenter = &Glow(world, post.transform(), "GlowRedCenter", 4.6f, 2.2f, Palette::GlowRed(), 1.0f);
    barrier.glowGreen = &Glow(world, post.transform(), "GlowGreen", 3.2f, 6.0f, Palette::GlowGreen(), 0.8f);
    barrier.glowGreenCenter =
        &Glow(world, post.transform(), "GlowGreenCenter", 3.2f, 2.2f, Palette::GlowGreen(), 1.0f);
}

} // namespace

Tarvik::Szlaban& Build(engine::World& world, engine::Transform& platform) {
    engine::Entity& watch = Child(world, "Szlaban", platform, {0.0f, 0.0f, Dim::crossingNearZ});
    watch.transform().SetLocalScale({watchWidth, 1.0f, watchStretch});
    auto& barrier = watch.AddComponent<Tarvik::Szlaban>();
    BuildPost(world, watch.transform(), barrier);
    return barrier;
}

} // namespace content::BarrierBuilder
