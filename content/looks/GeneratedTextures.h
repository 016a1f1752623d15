#pragma once

#include "engine/render/Texture.h"

// Textures of our own, made from noise at first use and kept for the program's life.
namespace content::GeneratedTextures {

// Grass: light, mottled and nearly grey so a material's colour tints it (tiles).
const engine::Texture* Ground();
// Tangent-space normal map of the same mottling: clumps and dips (tiles).
const engine::Texture* GroundNormal();
// Gravel under the rails (tiles).
const engine::Texture* Ballast();
// A sky-over-meadow surroundings cube map for mirror-like paint.
const engine::Texture* EnvironmentCube();
// A white disc whose alpha falls off smoothly to the rim: particles, glows, blob shadows.
const engine::Texture* SoftDot();
// A white disc with a crisp rim (a pixel or two of smoothing): confetti and sparks that read as
// pieces, not smudges.
const engine::Texture* CrispDot();
// Dashes with hard alpha along u, for cut-out markings (tiles).
const engine::Texture* Dashes();

} // namespace content::GeneratedTextures
