/*
 * Turns a table of car proportions into low-poly bodies with matching materials. Measure converts
 * a design's shares into model units, the Add functions sort boxes and cylinders into one list per
 * material slot, and Merge appends those lists to a single mesh. BuildModel runs the steps in that
 * order, since the capsule is read from the bounds of the merged mesh. The finished models live in
 * one static list, which Model hands out by reference.
 */
#include "content/cars/CarModels.h"

#include "content/cars/CarPalette.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <string>

namespace content {

namespace {

using engine::Vector3;
using D = CarDesign;

// Columns: name, shop page, length, width, height, hood, cabin, shift, wheel radius, axles, paint, accent,
// extras. Pages 0 to 2 are the shop's lottery pages of eight; page 3 holds the specials. Shares: hood = top
// of the lower body over the height, cabin = its length over the length, shift = cabin centre ahead of the
// middle over the length.
// clang-format off
constexpr CarDesign designs[] = {
    {"Pebble",    0, 3.40f, 1.70f, 1.45f, 0.55f, 0.52f, -0.05f, 0.30f, 2, 0x7FC8F8, 0xFFFFFF, D::plain},
    {"Hatch",     0, 3.80f, 1.80f, 1.45f, 0.52f, 0.52f, -0.07f, 0.33f, 2, 0xF25F5C, 0x2A2B31, D::plain},
    {"Saloon",    0, 4.00f, 1.90f, 1.40f, 0.52f, 0.45f, -0.03f, 0.34f, 2, 0x4A6FA5, 0xDDE3EA, D::plain},
    {"Estate",    0, 4.20f, 1.90f, 1.45f, 0.52f, 0.60f, -0.11f, 0.34f, 2, 0x9BC53D, 0x2A2B31, D::roofRack},
    {"Coupe",     0, 4.00f, 1.90f, 1.30f, 0.55f, 0.40f, -0.05f, 0.34f, 2, 0xFFB347, 0x2A2B31, D::plain},
    {"Button",    0, 3.50f, 1.75f, 1.55f, 0.50f, 0.56f, -0.04f, 0.30f, 2, 0xB388EB, 0xFFFFFF, D::twoTone},
    {"Parlour",   0, 4.10f, 1.85f, 1.42f, 0.52f, 0.46f, -0.04f, 0.34f, 2, 0xE8E1D0, 0x8C5E3C, D::twoTone},
    {"Family",    0, 4.00f, 1.85f, 1.75f, 0.45f, 0.66f, -0.09f, 0.34f, 2, 0x5BC0BE, 0x2A2B31, D::plain},

    {"Ranger",    1, 4.40f, 2.00f, 1.75f, 0.50f, 0.58f, -0.08f, 0.40f, 2, 0x2E4057, 0xC9CED6, D::roofRack},
    {"Courier",   1, 4.60f, 2.00f, 2.00f, 0.40f, 0.78f, -0.08f, 0.36f, 2, 0xC9ADA7, 0x6D3B47, D::sideStripe},
    {"Breeze",    1, 3.90f, 1.90f, 1.15f, 0.60f, 0.30f, -0.12f, 0.34f, 2, 0xD7263D, 0x2A2B31, D::plain},
    {"Thunder",   1, 4.30f, 2.00f, 1.30f, 0.58f, 0.38f, -0.08f, 0.36f, 2, 0x3A86FF, 0xFFFFFF, D::sideStripe},
    {"Trekker",   1, 4.00f, 2.00f, 1.85f, 0.50f, 0.50f, -0.10f, 0.45f, 2, 0x6B8F3A, 0xC2B280,
     D::roofRack | D::twoTone},
    {"Stretch",   1, 4.80f, 1.95f, 1.40f, 0.52f, 0.55f, -0.04f, 0.34f, 2, 0x1C1C24, 0xC0C0C8, D::sideStripe},
    {"Meadow",    1, 4.20f, 1.95f, 1.60f, 0.50f, 0.54f, -0.07f, 0.38f, 2, 0x8E9AAF, 0x2A2B31, D::plain},
    {"Gravel",    1, 3.80f, 1.85f, 1.45f, 0.52f, 0.50f, -0.06f, 0.34f, 2, 0xF9F871, 0x1D3557,
     D::sideStripe | D::spoiler},

    {"Arrow",     2, 4.40f, 2.10f, 1.15f, 0.55f, 0.36f, -0.06f, 0.36f, 2, 0xC1121F, 0x222222, D::spoiler},
    {"Viper",     2, 4.50f, 2.20f, 1.05f, 0.60f, 0.30f, - 0.02f, 0.36f, 2, 0x70E000, 0x111111,
     D::spoiler | D::sideStripe},
    {"Heritage",  2, 4.20f, 1.90f, 1.35f, 0.52f, 0.42f, -0.05f, 0.34f, 2, 0x9D2B4B, 0xF2E8CF, D::twoTone},
    {"Wedge",     2, 4.30f, 2.10f, 1.10f, 0.58f, 0.30f,  0.02f, 0.36f, 2, 0xFF7F11, 0x2A2B31, D::plain},
    {"Voyager",   2, 4.60f, 2.05f, 1.25f, 0.56f, 0.38f, -0.08f, 0.36f, 2, 0x00509D, 0xFFD500, D::sideStripe},
    {"Circuit",   2, 4.10f, 2.10f, 1.10f, 0.58f, 0.32f, -0.06f, 0.36f, 2, 0xF72585, 0x111111,
     D::spoiler | D::twoTone},
    {"Monarch",   2, 4.80f, 2.00f, 1.45f, 0.52f, 0.50f, -0.05f, 0.36f, 2, 0x4B3F72, 0xD4D8E0, D::plain},
    {"Dune",      2, 3.90f, 2.10f, 1.60f, 0.50f, 0.46f, -0.08f, 0.50f, 2, 0xE9C46A, 0x264653, D::roofRack},

    {"Shuttle",   3, 4.90f, 2.20f, 2.40f, 0.35f, 0.94f,  0.00f, 0.42f, 2, 0x2A9D8F, 0xF1F1F1, D::twoTone},
    {"Cab",       3, 4.10f, 1.90f, 1.40f, 0.52f, 0.46f, -0.03f, 0.34f, 2, 0xFFD23F, 0x1E1E1E,
     D::roofSign | D::sideStripe},
    {"Patrol",    3, 4.20f, 1.95f, 1.45f, 0.52f, 0.46f, -0.04f, 0.35f, 2, 0xF8F8FF, 0x1D4ED8,
     D::lightBar | D::sideStripe},
    {"Racer",     3, 4.40f, 2.10f, 1.00f, 0.60f, 0.28f, -0.04f, 0.36f, 2, 0x0AD3FF, 0xFF006E,
     D::spoiler | D::sideStripe},
    {"Hauler",    3, 4.80f, 2.00f, 1.70f, 0.50f, 0.32f,  0.14f, 0.42f, 2, 0xA23B2A, 0x3C3C3C, D::cargoBed},
    {"Camper",    3, 4.80f, 2.10f, 2.30f, 0.40f, 0.80f, -0.06f, 0.40f, 3, 0xB5E48C, 0xFFFFFF,
     D::twoTone | D::roofRack},
};
// clang-format on

// Sub-mesh order of a body; slots a design does not use are left out.
enum Slot {
    // Merge walks these values from zero up to slotCount, which also sizes the lists, so slotCount
    // has to stay last. A new slot also needs its own case in SlotMaterial, whose default returns
    // the stop light.
    paintSlot,
    accentSlot,
    tyreSlot,
    glassSlot,
    chromeSlot,
    lampSlot,
    sirenSlot,
    stopSlot,
    slotCount
};

// The mesh is a shared pointer so that all wheels of a car can use one tyre and one hub under
// different placements.
struct Piece {
    std::shared_ptr<engine::Mesh> mesh;
    engine::Matrix4 placement;
};

// Parts are collected by material first, so the Add functions may run in any order and parts of
// one slot still end up in one sub-mesh.
struct Pieces {
    std::array<std::vector<Piece>, slotCount> bySlot;

    // The identity default suits boxes, which get their centre from the builder; the wheels pass a
    // real placement.
    void Add(Slot slot, std::shared_ptr<engine::Mesh> mesh,
             const engine::Matrix4& placement = engine::Matrix4(1)) {
        bySlot[slot].push_back({std::move(mesh), placement});
    }
    void Box(Slot slot, const Vector3& size, const Vector3& center) {
        Add(slot, engine::MeshBuilder::Box(size, center));
    }
};

// The design's numbers in model units.
struct Frame {
    // Lengths run along x, heights along y from the ground at 0, widths along z. cabinCenter is
    // signed: a negative value puts the cabin behind the middle.
    float halfLength, halfWidth;
    float clearance, hoodTop, roof;
    float cabinLength, cabinCenter, cabinWidth;
    float wheelRadius, tyreWidth;
    float lampHeight;
};

// Pebble, 3.40 long and 1.45 high, gets halfLength 1.70, hoodTop 1.45 * 0.55 = 0.80, cabinLength
// 3.40 * 0.52 = 1.77 and cabinCenter -0.17.
Frame Measure(const CarDesign& d) {
    Frame f{};
    f.halfLength = d.length * 0.5f;
    f.halfWidth = d.width * 0.5f;
    // The underside hangs at half a wheel radius, below the wheel centres, so the body box covers
    // the inner part of the wheels.
    f.clearance = d.wheelRadius * 0.5f;
    f.hoodTop = d.height * d.hoodShare;
    f.roof = d.height;
    f.cabinLength = d.length * d.cabinShare;
    f.cabinCenter = d.length * d.cabinShift;
    f.cabinWidth = d.width * 0.86f;
    f.wheelRadius = d.wheelRadius;
    // Tyres widen with the radius from a fixed base: a radius of 0.30 gives 0.30, one of 0.50
    // gives 0.42.
    f.tyreWidth = d.wheelRadius * 0.6f + 0.12f;
    // The lamps are 0.14 high and centred here, so their top edge stays 0.07 below the hood.
    f.lampHeight = f.hoodTop - 0.14f;
    return f;
}

// hoodTop must lie above clearance, or lowerHeight turns negative. Keep that in mind when pairing
// a low hood share with large wheels.
void AddLowerBody(Pieces& pieces, const Frame& f) {
    const float lowerHeight = f.hoodTop - f.clearance;
    pieces.Box(paintSlot, {f.halfLength * 2.0f, lowerHeight, f.halfWidth * 2.0f},
               {0.0f, f.clearance + lowerHeight * 0.5f, 0.0f});
    // Each bumper reaches 0.11 past the body (0.03 offset plus half of 0.16) and 0.02 past each
    // side, so its end and side faces never coincide with the paint. These ends also set the
    // length of the mesh's bounds, and with it the capsule.
    for (float end : {-1.0f, 1.0f})
        pieces.Box(tyreSlot, {0.16f, 0.2f, f.halfWidth * 2.0f + 0.04f},
                   {end * (f.halfLength + 0.03f), f.clearance + 0.1f, 0.0f});
    // The grille goes on the front end only, +x. Its face stands 0.03 proud of the body.
    pieces.Box(tyreSlot, {0.04f, lowerHeight * 0.35f, f.halfWidth},
               {f.halfLength + 0.01f, f.clearance + lowerHeight * 0.45f, 0.0f});
}

// The two-tone flag only changes the slot: an accent cabin is merged with the stripes and the
// spoiler's wing into the accent sub-mesh.
void AddCabin(Pieces& pieces, const CarDesign& d, const Frame& f) {
    const float height = f.roof - f.hoodTop, middle = f.hoodTop + height * 0.5f;
    pieces.Box(d.Has(D::twoTone) ? accentSlot : paintSlot, {f.cabinLength, height, f.cabinWidth},
               {f.cabinCenter, middle, 0.0f});
    // Two slightly oversized glass blocks poke out as the side windows and as the front and rear screens.
    const float glassHeight = height * 0.62f, glassMiddle = f.hoodTop + height * 0.52f;
    // This block is 0.02 wider than the cabin, so 0.01 of glass shows on each side, while its ends
    // stay buried at 80 percent of the length. The next block swaps the roles. Both cover 0.21 to
    // 0.83 of the cabin's height.
    pieces.Box(glassSlot, {f.cabinLength * 0.8f, glassHeight, f.cabinWidth + 0.02f},
               {f.cabinCenter, glassMiddle, 0.0f});
    pieces.Box(glassSlot, {f.cabinLength + 0.02f, glassHeight, f.cabinWidth * 0.82f},
               {f.cabinCenter, glassMiddle, 0.0f});
}

// Returns x positions from front to rear; the order of the wheel contacts follows from it.
std::vector<float> AxlePositions(const CarDesign& d, const Frame& f) {
    // The tyre's front edge stays 0.08 * length + 0.1 behind the body's end. For Pebble that is
    // 0.372, so the axles stand at 1.70 - 0.30 - 0.372 = 1.028 and at -1.028.
    const float front = f.halfLength - f.wheelRadius - (0.08f * d.length + 0.1f);
    std::vector<float> axles{front};
    // A third axle pairs with the rear one.
    if (d.axles >= 3) axles.push_back(-front + f.wheelRadius * 2.3f);
    // Added last to keep the front-to-rear order. Camper's rear pair stands at -0.596 and -1.516:
    // 2.3 radii apart, which leaves 0.12 between the tyres.
    axles.push_back(-front);
    return axles;
}

// Besides the parts, this records the ground point under each wheel in contacts, +z before -z on
// each axle. BuildModel passes the model's wheels list for it.
void AddWheels(Pieces& pieces, const CarDesign& d, const Frame& f, std::vector<Vector3>& contacts) {
    // The builder's cylinder stands along y; a quarter turn about x lays it along the axle (z).
    const engine::Matrix4 onSide = glm::rotate(engine::Matrix4(1), glm::radians(90.0f), Vector3(1, 0, 0));
    const auto tyre = engine::MeshBuilder::Cylinder(f.wheelRadius, f.tyreWidth, 10);
    // The hub is 0.04 longer than the tyre, so its smaller disc stands out by 0.02 at each end
    // instead of being buried.
    const auto hub = engine::MeshBuilder::Cylinder(f.wheelRadius * 0.55f, f.tyreWidth + 0.04f, 6);
    // The outer face ends a tenth of the tyre width beyond the body (-0.4 + 0.5). The body box has
    // no wheel arches, so a tyre set further in would vanish behind the paint.
    const float side = f.halfWidth - f.tyreWidth * 0.4f;
    for (float x : AxlePositions(d, f)) {
        for (float z : {side, -side}) {
            // The turn is applied before the move. Lifting the centre by one radius rests the tyre
            // on y = 0.
            const engine::Matrix4 at =
                glm::translate(engine::Matrix4(1), Vector3(x, f.wheelRadius, z)) * onSide;
            pieces.Add(tyreSlot, tyre, at);
            pieces.Add(chromeSlot, hub, at);
            contacts.emplace_back(x, 0.0f, z);
        }
    }
}

// Front and rear lamps have the same shape but different slots, so the rear lights keep a sub-mesh
// and a material of their own. Each lamp's outer edge is 0.11 in from the side (0.28 minus half of
// 0.34).
void AddLights(Pieces& pieces, const Frame& f) {
    const float z = f.halfWidth - 0.28f;
    for (float side : {-1.0f, 1.0f}) {
        pieces.Box(lampSlot, {0.04f, 0.14f, 0.34f}, {f.halfLength + 0.01f, f.lampHeight, side * z});
        pieces.Box(stopSlot, {0.04f, 0.14f, 0.34f}, {-f.halfLength - 0.01f, f.lampHeight, side * z});
    }
}

void AddSpoiler(Pieces& pieces, const Frame& f) {
    // The wing is 0.34 long, so its rear edge ends 0.05 inside the tail and does not lengthen the
    // bounds.
    const float x = -f.halfLength + 0.22f;
    for (float side : {-1.0f, 1.0f})
        pieces.Box(tyreSlot, {0.08f, 0.28f, 0.08f}, {x, f.hoodTop + 0.14f, side * f.halfWidth * 0.6f});
    // The wing's underside, at hoodTop + 0.275, dips 0.005 into the posts, which end at + 0.28, so
    // no gap shows.
    pieces.Box(accentSlot, {0.34f, 0.05f, f.halfWidth * 1.92f}, {x, f.hoodTop + 0.3f, 0.0f});
}

// Fills the space from the tail to 0.05 behind the cabin, so it needs a cabin set well forward.
// For Hauler, front is 0.672 - 0.768 - 0.05 = -0.146 and rear is -2.4, a bed 2.254 long.
void AddCargoBed(Pieces& pieces, const Frame& f) {
    const float rear = -f.halfLength, front = f.cabinCenter - f.cabinLength * 0.5f - 0.05f;
    const float length = front - rear, middle = (front + rear) * 0.5f, wall = 0.3f;
    // The floor lies on top of the lower body; the 0.16 taken off its width makes room for the two
    // side walls of 0.08.
    pieces.Box(tyreSlot, {length - 0.1f, 0.03f, f.halfWidth * 2.0f - 0.16f},
               {middle, f.hoodTop + 0.015f, 0.0f});
    for (float side : {-1.0f, 1.0f})
        pieces.Box(paintSlot, {length, wall, 0.08f},
                   {middle, f.hoodTop + wall * 0.5f, side * (f.halfWidth - 0.04f)});
    pieces.Box(paintSlot, {0.08f, wall, f.halfWidth * 2.0f}, {rear + 0.04f, f.hoodTop + wall * 0.5f, 0.0f});
}

// Each centre is half the part's height above the roof, so the parts rest on it. A sign and a
// light bar would occupy the same spot; no design in the table has both.
void AddRoofKit(Pieces& pieces, const CarDesign& d, const Frame& f) {
    if (d.Has(D::roofSign))
        pieces.Box(lampSlot, {0.32f, 0.22f, 0.72f}, {f.cabinCenter, f.roof + 0.11f, 0.0f});
    if (d.Has(D::lightBar)) {
        // The halves are 1.8 quarters wide and centred one quarter either side of the middle,
        // which leaves a gap of 0.2 quarters. On Patrol, quarter is 0.335 and the gap 0.067.
        const float quarter = f.cabinWidth * 0.2f;
        pieces.Box(accentSlot, {0.26f, 0.12f, quarter * 1.8f}, {f.cabinCenter, f.roof + 0.06f, quarter});
        pieces.Box(sirenSlot, {0.26f, 0.12f, quarter * 1.8f}, {f.cabinCenter, f.roof + 0.06f, -quarter});
    }
    if (d.Has(D::roofRack))
        for (float end : {-0.3f, 0.3f})
            pieces.Box(tyreSlot, {0.06f, 0.06f, f.cabinWidth * 0.9f},
                       {f.cabinCenter + end * f.cabinLength, f.roof + 0.03f, 0.0f});
}

void AddExtras(Pieces& pieces, const CarDesign& d, const Frame& f) {
    if (d.Has(D::spoiler)) AddSpoiler(pieces, f);
    if (d.Has(D::cargoBed)) AddCargoBed(pieces, f);
    // One box runs right through the body and is 0.02 wider, so a single piece shows as a stripe
    // on both sides.
    if (d.Has(D::sideStripe))
        pieces.Box(accentSlot, {d.length * 0.9f, 0.1f, d.width + 0.02f},
                   {0.0f, (f.clearance + f.hoodTop) * 0.5f + 0.05f, 0.0f});
    AddRoofKit(pieces, d, f);
}

// Paint and accent carry the design's name in theirs, while the other slots return the palette's
// shared materials. The default case serves stopSlot.
std::shared_ptr<engine::Material> SlotMaterial(Slot slot, const CarDesign& d) {
    switch (slot) {
    case paintSlot: return CarPalette::Paint(std::string("CarPaint") + d.name, d.paint);
    case accentSlot: return CarPalette::Paint(std::string("CarAccent") + d.name, d.accent);
    case tyreSlot: return CarPalette::Tyre();
    case glassSlot: return CarPalette::Glass();
    case chromeSlot: return CarPalette::Chrome();
    case lampSlot: return CarPalette::HeadLamp();
    case sirenSlot: return CarPalette::Siren();
    default: return CarPalette::StopLight();
    }
}

// One sub-mesh per used slot, in slot order, so the paint comes first and the stop light last.
void Merge(const Pieces& pieces, const CarDesign& d, CarModel& model) {
    model.mesh = std::make_shared<engine::Mesh>(std::string("Car") + d.name);
    // Advances for used slots only, so it matches the index of the next material. Pebble has no
    // accent or siren parts: paint is 0, tyre 1, glass 2, chrome 3, lamp 4 and stop light 5.
    int subMesh = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        const auto& list = pieces.bySlot[static_cast<size_t>(slot)];
        if (list.empty()) continue;
        for (const Piece& piece : list)
            engine::MeshBuilder::Append(*model.mesh, *piece.mesh, piece.placement, subMesh);
        model.materials.push_back(SlotMaterial(static_cast<Slot>(slot), d));
        ++subMesh;
    }
}

CarModel BuildModel(const CarDesign& d) {
    const Frame f = Measure(d);
    CarModel model;
    Pieces pieces;
    AddLowerBody(pieces, f);
    AddCabin(pieces, d, f);
    AddWheels(pieces, d, f, model.wheels);
    AddLights(pieces, f);
    AddExtras(pieces, d, f);
    Merge(pieces, d, model);

    // The capsule spans the whole length; its axis lies on the ground, so half the width covers the body.
    const engine::Bounds& box = model.mesh->bounds();
    // The bounds include the bumpers: Pebble's 3.40 becomes 3.62.
    model.capsuleHeight = box.size.x;
    model.capsuleCenter = box.center.x;
    model.capsuleRadius = f.halfWidth;
    // Kept out of the merged mesh so that it can be shown and hidden by itself. Its near face
    // clears the lamps by 0.01, and at 0.3 high it overlaps them above and below.
    model.glowMesh =
        engine::MeshBuilder::Box({0.04f, 0.3f, d.width * 0.8f}, {-f.halfLength - 0.06f, f.lampHeight, 0.0f});
    model.coinMultiplier = CarModels::CoinMultiplier(d.page);
    return model;
}

} // namespace

namespace CarModels {

std::span<const CarDesign> Designs() { return designs; }

int Count() { return static_cast<int>(std::size(designs)); }

// Pages out of range are clamped rather than refused: -1 gives 1 and 7 gives 5.
int CoinMultiplier(int page) {
    static constexpr std::array<int, 4> byPage = {1, 2, 3, 5};
    return byPage[static_cast<size_t>(std::clamp(page, 0, 3))];
}

// The list never changes once built, so returned references stay valid. The index is clamped: -1
// yields the first car, and anything past the end yields the last.
const CarModel& Model(int index) {
    static const std::vector<CarModel> models = [] {
        std::vector<CarModel> built;
        for (const CarDesign& design : designs) built.push_back(BuildModel(design));
        return built;
    }();
    return models[static_cast<size_t>(std::clamp(index, 0, Count() - 1))];
}

} // namespace CarModels

} // namespace content
