#pragma once

#include "engine/core/World.h"
#include "engine/math/MathTypes.h"

namespace content::Effects {

constexpr const char* explosionPath = "Prefabs/Explosion";
constexpr const char* celebrationPath = "Prefabs/Celebration";

// A burst of fire and smoke: the explosion pool's template (inactive until shown).
engine::Entity& BuildExplosion(engine::World& world, engine::Transform* parent);
// Confetti in party colours and bright sparkles: the celebration pool's template, for the trains
// of a cleared platform.
engine::Entity& BuildCelebration(engine::World& world, engine::Transform* parent);
void Register(engine::World& world);

// Makes `effect` a firework: sparks of `color` shot upwards again and again while it is active.
// Confetti bursts in front of the camera for a won level (they wait until shown).
engine::Entity& BuildLevelWinParticles(engine::World& world, engine::Transform& camera);

void AddFirework(engine::Entity& effect, const engine::Color& color);

// Makes `effect` one burst of confetti of `color` that plays each time it is played.
void AddCelebrationBurst(engine::Entity& effect, const engine::Color& color);

} // namespace content::Effects
