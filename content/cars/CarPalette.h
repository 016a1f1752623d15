#pragma once

#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <string>

// The car bodies' materials. Everything but the paints is shared by every body of every car;
// the stop light is shared too until a car gives it an instance of its own when it starts.
namespace content::CarPalette {

// 0xRRGGBB, opaque.
engine::Color Hex(std::uint32_t rgb);

engine::Color StopLightOn();
engine::Color StopLightOff();

// One per body design, so a copy of the car shares it.
std::shared_ptr<engine::Material> Paint(const std::string& name, std::uint32_t rgb);

std::shared_ptr<engine::Material> Tyre();
std::shared_ptr<engine::Material> Glass();
std::shared_ptr<engine::Material> Chrome();
std::shared_ptr<engine::Material> HeadLamp();
std::shared_ptr<engine::Material> Siren();
// Named "CarStoplight": the car finds its rear-light slots by that name.
std::shared_ptr<engine::Material> StopLight();
// The halo behind lit rear lights.
std::shared_ptr<engine::Material> Glow();

} // namespace content::CarPalette
