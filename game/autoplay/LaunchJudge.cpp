#include "game/autoplay/LaunchJudge.h"

#include "engine/math/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tarvik {

namespace {

// How close a piece may come to the car, along the car and across it: half a wagon's width
// plus half a car's length, half a wagon's length plus half a car's width, and a margin.
constexpr float clearAlong = 1.1f + 2.1f + 1.2f;
constexpr float clearAcross = 2.3f + 1.1f + 1.5f;
// A deliberate mistake aims at a piece: without the margins, and then some, the car meets it.
constexpr float hitAlong = 1.1f + 2.1f - 1.0f;
constexpr float hitAcross = 2.3f + 1.1f - 1.5f;

struct Clearance {
    float along;
    float across;
};
// The car's path is sampled every half unit, up to the rail's centre (the lot lies inside the rails).
constexpr float sampleStep = 0.5f;

float WrapDegrees(float degrees) {
    degrees += 180.0f;
    // fmod is exact, and so are these shortcuts for up to two turns either way (a difference within
    // a factor of two of 360 is exact in floats): the same value without the call in the bot's hot path.
    if (degrees >= 360.0f && degrees < 720.0f)
        degrees -= 360.0f;
    else if (degrees > -720.0f && degrees < -360.0f)
        degrees += 360.0f;
    else if (!(std::fabs(degrees) < 360.0f))
        degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 180.0f : degrees - 180.0f;
}

float Yaw(const engine::Vector3& v) {
    return engine::PortableMath::Atan2(v.x, v.z) * 57.2957795f;
}

using PathSample = LaunchJudge::PathSample;
constexpr float launchLatency = LaunchJudge::launchLatency;

// The car's path sampled every half unit up to the train's centre, each sample as seen from that
// centre; every piece of the train is checked against the same samples.
void SamplePath(const engine::Vector3& centre, const engine::Vector3& from, const engine::Vector3& forward,
                float speed, std::vector<PathSample>& samples) {
    samples.clear();
    const float lookAhead = glm::distance(from, centre);
    for (float s = 0.0f; s <= lookAhead; s += sampleStep) {
        const engine::Vector3 car = from + forward * s;
        const engine::Vector3 fromCentre = car - centre;
        samples.push_back({fromCentre.x, fromCentre.z, engine::PortableMath::Hypot(fromCentre.x, fromCentre.z), s / speed + launchLatency,
                           0.0f, false, false});
    }
}

// What every piece of one train is checked against: the sampled path and the ways the train may
// turn, with each way's turn at each sample's time worked out once, when a piece first needs it
// (`turns` holds motions.size() values per sample).
// `radiiFall`: each sample is no farther from the centre than the one before (the usual case, the
// car heading for the centre), so the samples near any one radius lie in one run.
struct PathCheck {
    const std::vector<TrainMotion>& motions;
    std::vector<PathSample>& samples;
    std::vector<float>& turns;
    bool radiiFall;
};

bool RadiiFall(const std::vector<PathSample>& samples) {
    for (size_t i = 1; i < samples.size(); ++i)
        if (!(samples[i].radius <= samples[i - 1].radius)) return false;
    return true;
}

// The run of samples that can pass the radial test of PieceHitsPath: with falling radii,
// sample.radius - radius falls too, so those within `along` of it lie between the first one not
// above +along and the first one below -along. Otherwise every sample.
std::pair<size_t, size_t> RadialRun(const PathCheck& check, float radius, float along) {
    const std::vector<PathSample>& samples = check.samples;
    if (!check.radiiFall) return {0, samples.size()};
    const auto first = std::partition_point(samples.begin(), samples.end(),
                                            [&](const PathSample& s) { return s.radius - radius > along; });
    const auto last = std::partition_point(first, samples.end(),
                                           [&](const PathSample& s) { return !(s.radius - radius < -along); });
    return {static_cast<size_t>(first - samples.begin()), static_cast<size_t>(last - samples.begin())};
}

// Whether one piece, now at `pieceNow` and turning about `centre` in any of the check's motions,
// comes within the car's clearance anywhere along the sampled path.
bool PieceHitsPath(const engine::Vector3& centre, const engine::Vector3& pieceNow, PathCheck& check,
                   Clearance clear) {
    const engine::Vector3 offset = pieceNow - centre;
    const float radius = engine::PortableMath::Hypot(offset.x, offset.z);
    const auto [begin, end] = RadialRun(check, radius, clear.along);
    if (begin >= end) return false;
    const float angleNow = Yaw(offset);
    const size_t ways = check.motions.size();
    for (size_t i = begin; i < end; ++i) {
        PathSample& sample = check.samples[i];
        // Crossing a rail the car moves (mostly) along the radius: the along-clearance is radial.
        if (std::fabs(sample.radius - radius) > clear.along) continue;
        if (!sample.hasAngle) {
            sample.angle = Yaw(engine::Vector3(sample.x, 0.0f, sample.z));
            sample.hasAngle = true;
        }
        float* turns = check.turns.data() + i * ways;
        if (!sample.hasTurns) {
            for (size_t way = 0; way < ways; ++way) turns[way] = check.motions[way].Offset(sample.t);
            sample.hasTurns = true;
        }
        for (size_t way = 0; way < ways; ++way) {
            const float apart = WrapDegrees(angleNow + turns[way] - sample.angle);
            if (std::fabs(apart) * 0.0174533f * radius < clear.across) return true;
        }
    }
    return false;
}

} // namespace

bool LaunchJudge::PathIsClear(const Launch& launch, std::span<const TrainView> trains, bool aimAtTrain) {
    const Clearance clear = aimAtTrain ? Clearance{hitAlong, hitAcross} : Clearance{clearAlong, clearAcross};
    if (launch.speed <= 0.0f) return true;
    for (const TrainView& train : trains) {
        SamplePath(train.centre, launch.from, launch.forward, launch.speed, samples);
        turns.resize(samples.size() * train.motions.size());
        PathCheck check{train.motions, samples, turns, RadiiFall(samples)};
        for (const engine::Vector3& piece : train.pieces)
            if (PieceHitsPath(train.centre, piece, check, clear)) return false;
    }
    return true;
}

} // namespace Tarvik
