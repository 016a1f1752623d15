#pragma once

#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace content {

// The shared materials of the game's low-poly look, made once and shared by every
// renderer that does not change its colour at run time.
namespace Palette {

// What a universal-shader material asks for: lighting model, feature mask and blend mode as the
// shader's properties take them, and its level-of-detail budgets at high and low quality
// ("_LodLimitHigh", "_LodLimitLow"; "_LodLimit" holds the high one until quality is applied).
struct Look {
    int lightMode = 2;   // 0 unlit, 1 vertex-lit, 2 Lambert, 3 Blinn-Phong, 4 Oren-Nayar
    int featureMask = 1; // 1 colour, 2 main texture, 4 normal map, 8 reflection
    int blendMode = 0;   // 0 opaque, 1 cut-out, 2 fade, 3 premultiplied
    int reflectionMode = 0; // 0 the "_Cube" map, 1 the sky
    int colorMode = 0;      // 0 "_Color", 1 vertex colours
    int lodHigh = 400;
    int lodLow = 400;
};

// A material of the universal shader with its look's properties, and keywords that already draw it
// with everything it asks for (the feature manager trims them to the budget at load).
std::shared_ptr<engine::Material> Universal(const std::string& name, const engine::Color& color, const Look& look);

std::shared_ptr<engine::Material> Lit(const std::string& name, const engine::Color& color);
std::shared_ptr<engine::Material> Unlit(const std::string& name, const engine::Color& color);
// Lit at the vertices: for flat, untextured surfaces, the same look as per pixel.
std::shared_ptr<engine::Material> Pavement(const std::string& name, const engine::Color& color);
// Blinn-Phong paint that mirrors the sky.
std::shared_ptr<engine::Material> Paint(const std::string& name, const engine::Color& color);
// A soft dark disc laid flat under cars and trains.
std::shared_ptr<engine::Material> BlobShadow();

std::shared_ptr<engine::Material> Ground();
std::shared_ptr<engine::Material> GroundEdge();
std::shared_ptr<engine::Material> Road();
std::shared_ptr<engine::Material> RoadLine();
std::shared_ptr<engine::Material> Ballast();
std::shared_ptr<engine::Material> Steel();
std::shared_ptr<engine::Material> Lot();
std::shared_ptr<engine::Material> LotLine();
// The lot's rim: dashes cut out of a ring (its uvs run around it).
std::shared_ptr<engine::Material> LotMargin();
std::shared_ptr<engine::Material> BarrierPost();
std::shared_ptr<engine::Material> BarrierArm();
// Wagon and locomotive colours per train type.
std::shared_ptr<engine::Material> Wagon(int trainType);
std::shared_ptr<engine::Material> Locomotive(int trainType);
std::shared_ptr<engine::Material> GlowRed();
std::shared_ptr<engine::Material> GlowGreen();

} // namespace Palette

} // namespace content
