/*
 * Builds the game's particle effects out of entities, particle systems and a few shared materials.
 * Burst makes a one-shot system with common defaults and returns it, and the callers then override
 * material, shape or gravity. The explosion and the celebration are reached through the world's
 * template registry, while the other effects are attached to a camera or an entity that the caller
 * already has. Materials live in function-level statics, so each is made on first use and a change
 * to one shows in every effect that shares it.
 */
#include "content/effects/Effects.h"

#include "content/looks/GeneratedTextures.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "game/presentation/Explosion.h"
#include "game/scoring/LevelWinParticles.h"

#include <array>

#include <memory>
#include <string>

namespace content::Effects {

namespace {

// Makes a new material on each call, so callers keep the result in a static rather than calling
// this per effect.
std::shared_ptr<engine::Material> ParticleMaterial(const std::string& name, bool crisp = false) {
    auto material = std::make_shared<engine::Material>(name);
    material->EnableKeyword("LIGHTING_UNLIT");
    material->EnableKeyword("USE_COLOR");
    // Round soft puffs for fire and smoke; celebrations get crisp-edged pieces.
    material->SetTexture("_MainTex", crisp ? GeneratedTextures::CrispDot() : GeneratedTextures::SoftDot());
    material->SetInt("_SrcBlend", 5);  // source alpha
    material->SetInt("_DstBlend", 10); // one minus source alpha
    // Without depth writes, overlapping puffs blend instead of cutting each other's square
    // outlines out.
    material->SetInt("_ZWrite", 0);
    material->renderQueue = engine::RenderQueue::transparent;
    return material;
}

// Emits all `count` particles at once: the emission rate is zero and the system does not loop. It
// also does not start by itself, so something has to play it.
engine::ParticleSystem& Burst(engine::Entity& entity, const engine::Color& color, int count, float speed, float size,
                              float lifetime) {
    auto& burst = entity.AddComponent<engine::ParticleSystem>(count);
    burst.looping = false;
    burst.playOnAwake = false;
    burst.duration = lifetime;
    burst.burstCount = count;
    burst.emissionRate = 0.0f;
    burst.startSpeed = speed;
    burst.startSize = size;
    burst.startLifetime = lifetime;
    burst.startColor = color;
    burst.shape = engine::ParticleShape::sphere;
    burst.shapeRadius = 0.8f;
    // Keeps the effect moving while game time is slowed or stopped.
    burst.useUnscaledTime = true;
    // The default for callers that set no other material; here only the explosion's smoke keeps
    // it.
    static const auto material = ParticleMaterial("Explosion");
    burst.material = material;
    return burst;
}

} // namespace

engine::Entity& BuildExplosion(engine::World& world, engine::Transform* parent) {
    // Big and added onto the scene, so the fireball still glows through the continue popup's
    // dimmer: smoke behind, a fireball, a white-hot core and sparks flying out.
    static const auto glow = [] {
        auto material = ParticleMaterial("ExplosionGlow");
        // With additive blending, a fire puff at full texture opacity adds its colour times alpha:
        // 0.75 red, 0.32 green, 0.04 blue. Three on top of each other saturate red and bring green
        // to 0.95, so the crowded middle turns yellow while single puffs stay orange.
        material->SetInt("_DstBlend", 1); // one: adds up towards white
        return material;
    }();
    engine::Entity& root = world.CreateEntity("Explosion", parent);
    engine::Entity& smoke = world.CreateEntity("Smoke", &root.transform());
    // Upward gravity makes the smoke rise, and its 1.6 s lifetime lets it outlast the 1.1 s fire.
    Burst(smoke, {0.16f, 0.15f, 0.17f, 0.85f}, 24, 4.0f, 4.5f, 1.6f).gravity = {0.0f, 3.0f, 0.0f};
    engine::ParticleSystem& fire = Burst(root, {1.0f, 0.42f, 0.05f, 0.75f}, 44, 10.0f, 5.0f, 1.1f);
    fire.material = glow;
    fire.gravity = {0.0f, 2.0f, 0.0f};
    engine::Entity& core = world.CreateEntity("Core", &root.transform());
    // Few, large and slow: a puff 11 units in size moves only about 2 x 0.8 = 1.6 units, so the
    // core stays in the middle.
    engine::ParticleSystem& flash = Burst(core, {1.0f, 0.62f, 0.2f, 0.55f}, 8, 2.0f, 11.0f, 0.8f);
    flash.material = glow;
    flash.shapeRadius = 0.4f;
    engine::Entity& sparks = world.CreateEntity("Sparks", &root.transform());
    engine::ParticleSystem& spark = Burst(sparks, {1.0f, 0.78f, 0.3f, 1.0f}, 30, 22.0f, 0.7f, 0.7f);
    spark.material = glow;
    spark.gravity = {0.0f, -18.0f, 0.0f};
    root.AddComponent<Tarvik::Explosion>();
    return root;
}

engine::Entity& BuildCelebration(engine::World& world, engine::Transform* parent) {
    static const auto pieces = ParticleMaterial("CelebrationPieces", true);
    engine::Entity& root = world.CreateEntity("Celebration", parent);
    const engine::Color colors[] = {{1.0f, 0.84f, 0.2f, 1.0f}, {1.0f, 0.36f, 0.62f, 1.0f}, {0.3f, 0.86f, 1.0f, 1.0f},
                                    {0.56f, 1.0f, 0.36f, 1.0f}, {0.8f, 0.5f, 1.0f, 1.0f}};
    int index = 0;
    for (const engine::Color& color : colors) {
        engine::Entity& confetti = world.CreateEntity("Confetti" + std::to_string(index++), &root.transform());
        confetti.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f}); // the cone opens along +z: point it up
        // Five colours of 8 pieces make 40. A piece shot straight up peaks after 15 / 11 = 1.36 s,
        // about 10 units high, and is already falling when it dies at 1.8 s.
        auto& burst = Burst(confetti, color, 8, 15.0f, 1.4f, 1.8f);
        burst.material = pieces;
        burst.shape = engine::ParticleShape::cone;
        burst.coneAngle = 50.0f;
        burst.gravity = {0.0f, -11.0f, 0.0f};
    }
    engine::Entity& sparkle = world.CreateEntity("Sparkle", &root.transform());
    Burst(sparkle, {1.0f, 0.95f, 0.7f, 1.0f}, 10, 7.0f, 2.6f, 0.6f).material = pieces;
    root.AddComponent<Tarvik::Explosion>();
    return root;
}

// Only builders that take a world and an optional parent are registered; the rest need a camera or
// an existing entity.
void Register(engine::World& world) {
    world.templates().Register(explosionPath, BuildExplosion);
    world.templates().Register(celebrationPath, BuildCelebration);
}

// Parented to the camera, so the confetti's emitters stay at the same place in the view wherever
// the camera goes.
engine::Entity& BuildLevelWinParticles(engine::World& world, engine::Transform& camera) {
    engine::Entity& root = world.CreateEntity("LevelWinParticles", &camera);
    root.transform().SetLocalPosition({0.0f, -4.0f, 45.0f});
    // Relative to the root, which is itself offset: the first burst ends up at (-16, -10, 45) in
    // the camera's space.
    const std::array<engine::Vector3, 3> spots = {engine::Vector3{-16.0f, -6.0f, 0.0f}, engine::Vector3{16.0f, -6.0f, 0.0f},
                                                  engine::Vector3{0.0f, -10.0f, 4.0f}};
    const std::array<engine::Color, 3> colors = {engine::Color{1.0f, 0.3f, 0.45f, 1.0f}, engine::Color{0.3f, 0.8f, 1.0f, 1.0f},
                                                 engine::Color{1.0f, 0.85f, 0.2f, 1.0f}};
    for (size_t i = 0; i < spots.size(); ++i) {
        engine::Entity& burst = world.CreateEntity("Confetti" + std::to_string(i), &root.transform());
        burst.transform().SetLocalPosition(spots[i]);
        burst.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        auto& confetti = burst.AddComponent<engine::ParticleSystem>(80);
        confetti.looping = false;
        confetti.playOnAwake = false;
        confetti.duration = 1.6f;
        confetti.burstCount = 80;
        confetti.emissionRate = 0.0f;
        confetti.startSpeed = 22.0f;
        confetti.startSize = 0.8f;
        confetti.startLifetime = 1.6f;
        confetti.startColor = colors[i];
        confetti.gravity = {0.0f, -20.0f, 0.0f};
        confetti.shape = engine::ParticleShape::cone;
        confetti.coneAngle = 30.0f;
        confetti.useUnscaledTime = true;
        // Made in the first pass of the loop and shared by all three bursts, which differ only in
        // place and colour.
        static const auto material = ParticleMaterial("Confetti", true);
        confetti.material = material;
    }
    root.AddComponent<Tarvik::LevelWinParticles>();
    return root;
}

// Unlike the other effects here, this one loops and starts by itself. The loop is as long as a
// spark lives, 0.9 s, so each burst of 30 follows as the last one fades. The entity's own rotation
// is overwritten.
void AddFirework(engine::Entity& effect, const engine::Color& color) {
    effect.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f}); // the cone opens along +z: point it up
    auto& sparks = effect.AddComponent<engine::ParticleSystem>(120);
    sparks.looping = true;
    sparks.playOnAwake = true;
    sparks.duration = 0.9f;
    sparks.burstCount = 30;
    sparks.emissionRate = 0.0f;
    sparks.startSpeed = 16.0f;
    sparks.startSize = 0.9f;
    sparks.startLifetime = 0.9f;
    sparks.startColor = color;
    sparks.gravity = {0.0f, -14.0f, 0.0f};
    sparks.shape = engine::ParticleShape::cone;
    sparks.coneAngle = 35.0f;
    sparks.useUnscaledTime = true;
    static const auto material = ParticleMaterial("Firework", true);
    sparks.material = material;
}

// Keeps Burst's sphere shape, so pieces fly out in all directions and the entity's rotation is
// left alone.
void AddCelebrationBurst(engine::Entity& effect, const engine::Color& color) {
    static const auto pieces = ParticleMaterial("ResultPieces", true);
    // Many small pieces rather than a few big ones: at 30 units from the camera a big soft disc read as
    // a blurry blob, and the drawing quality may halve the scene's resolution besides.
    engine::ParticleSystem& burst = Burst(effect, color, 90, 11.0f, 0.75f, 1.6f);
    burst.material = pieces;
    burst.gravity = {0.0f, -9.0f, 0.0f};
}

} // namespace content::Effects
