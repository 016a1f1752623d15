#pragma once

#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>

namespace content {

// The shared materials of the game's low-poly look, made once and shared by every
// renderer that does not change its colour at run time.
namespace Palette {

std::shared_ptr<engine::Material> Lit(const std::string& name, const engine::Color& color);
std::shared_ptr<engine::Material> Unlit(const std::string& name, const engine::Color& color);

std::shared_ptr<engine::Material> Ground();
std::shared_ptr<engine::Material> GroundEdge();
std::shared_ptr<engine::Material> Road();
std::shared_ptr<engine::Material> RoadLine();
std::shared_ptr<engine::Material> Ballast();
std::shared_ptr<engine::Material> Steel();
std::shared_ptr<engine::Material> Lot();
std::shared_ptr<engine::Material> LotLine();
std::shared_ptr<engine::Material> BarrierPost();
std::shared_ptr<engine::Material> BarrierArm();
// Wagon and locomotive colours per train type.
std::shared_ptr<engine::Material> Wagon(int trainType);
std::shared_ptr<engine::Material> Locomotive(int trainType);
std::shared_ptr<engine::Material> GlowRed();
std::shared_ptr<engine::Material> GlowGreen();

} // namespace Palette

} // namespace content
