#pragma once

#include <array>

// The platform template's measures, in world units. They are set for cars about 4
// long driving 50 units a second, queue slots 5.5 apart and a slide into the place
// that begins 10 units out.
//
// Link frame: the car spawn point is the link's origin, the road runs along +z, and
// the platform's centre (rails, lot) lies centreZ ahead. Platform frame: the centre.
namespace content::PlatformDimensions {

constexpr float centreZ = 50.0f;

// Rails are circles about the centre; ground piece i carries rail i.
constexpr std::array<float, 3> railRadius = {20.0f, 27.0f, 34.0f};
constexpr std::array<float, 3> groundRadius = {23.5f, 30.5f, 38.0f};
constexpr float ballastWidth = 3.0f;
constexpr float railGauge = 1.5f;

// Wagons: length along the rail, width across it, and the arc from one to the next.
constexpr float pieceLength = 4.6f;
constexpr float pieceWidth = 2.2f;
constexpr float pieceHeight = 2.4f;
constexpr float pieceArc = 5.2f;
// The near-miss zone reaches this much further to each side and fore and aft: a car that slips
// past a wagon's end within about a car's width of it has had a near miss.
constexpr float nearMissMarginSide = 0.9f;
constexpr float nearMissMarginEnds = 2.5f;
// Pieces per side for train types 0..3 (types 1 and 3 end in a second head); both sides of
// types 1..3 together exceed 12, which shrinks the lot of their platform.
constexpr std::array<int, 4> piecesPerSide = {6, 7, 8, 9};

// Roads. The entry road begins far enough behind the spawn point for the queue of 10.
constexpr float roadWidth = 4.4f;
constexpr float entryRoadStartZ = -62.0f; // link frame
constexpr float entryRoadEndZ = centreZ;  // link frame: the road is the lot's lane
// The exit road turns about the centre; the next link's spawn point is exitLinkDistance out.
constexpr float exitRoadStart = 0.0f;
constexpr float exitLinkDistance = 120.0f;
constexpr float exitRoadEnd = exitLinkDistance + entryRoadStartZ; // meets the next entry road

// Parking places: four columns of eight, cars parked across the road.
constexpr float placeInnerX = 4.2f;
constexpr float placeOuterX = 8.6f;
constexpr float placeSpacingZ = 3.0f;
constexpr int placesPerColumn = 8;
constexpr float lotRadius = 17.0f;

// The crossing watch covers the road from just outside the outer rail to just inside the inner one.
constexpr float crossingNearZ = -(railRadius[0] - 1.5f);
constexpr float crossingFarZ = -(railRadius[2] + 1.5f);
constexpr float barrierPostZ = -(groundRadius[2] + 1.0f);
constexpr float aimTriggerZ = -17.0f;
constexpr float organiserDistance = 44.0f;

} // namespace content::PlatformDimensions
