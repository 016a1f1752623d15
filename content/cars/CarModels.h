#pragma once

#include "engine/math/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace content {

// One body design: a handful of numbers the low-poly builder turns into a mesh. The model faces +x
// with its wheels standing on y = 0; shares are of the overall length or height.
struct CarDesign {
    enum Extra : std::uint32_t {
        plain = 0,
        spoiler = 1u << 0,
        roofSign = 1u << 1,
        lightBar = 1u << 2,
        cargoBed = 1u << 3,
        sideStripe = 1u << 4,
        roofRack = 1u << 5,
        twoTone = 1u << 6, // cabin in the accent colour
    };

    const char* name;
    int page; // shop page: 0 to 2 hold eight cars each, 3 the specials
    float length, width, height;
    float hoodShare;  // top of the lower body
    float cabinShare; // cabin length
    float cabinShift; // cabin centre ahead of the middle
    float wheelRadius;
    int axles;
    std::uint32_t paint, accent; // 0xRRGGBB
    std::uint32_t extras;

    bool Has(Extra extra) const { return (extras & extra) != 0; }
};

// A built body, shared by every copy of the car.
struct CarModel {
    // One sub-mesh per entry of materials: the paint first, the stop light last.
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<std::shared_ptr<engine::Material>> materials;
    // Sits just behind the rear lights.
    std::shared_ptr<engine::Mesh> glowMesh;
    // Where the tyres touch the ground, front axle first.
    std::vector<engine::Vector3> wheels;
    // The car's capsule runs along the model's +x (the car's +z).
    float capsuleHeight = 0.0f;
    float capsuleRadius = 0.0f;
    float capsuleCenter = 0.0f;
    int coinMultiplier = 1;
};

namespace CarModels {

// In car-number order: the shop's pages one after the other.
std::span<const CarDesign> Designs();
int Count();
// Coins counted per picked-up coin for a body of that shop page.
int CoinMultiplier(int page);
// Every model is built on the first call and kept for the rest of the process, so the launcher's
// copies of the car cost entities only.
const CarModel& Model(int index);

} // namespace CarModels

} // namespace content
