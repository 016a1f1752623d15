#include "game/autoplay/LaunchJudge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tarvik {
namespace {

using Launch = LaunchJudge::Launch;
using TrainView = LaunchJudge::TrainView;

// A car 20 units south of a train's centre heads north at 20 units a second: it meets the train's
// ring (radius 10) at about half a second, right at the ring's south point.
constexpr Launch towardsCentre{{0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 1.0f}, 20.0f};

// A point of the ring `degrees` round from the south point (yaw as the bot measures it: 180 is south).
engine::Vector3 OnRing(float degrees) {
    const float rad = degrees * 0.0174533f;
    return {10.0f * std::sin(rad), 0.0f, 10.0f * std::cos(rad)};
}

TrainView Train(std::vector<engine::Vector3> pieces, float rate = 0.0f) {
    TrainView train;
    train.pieces = std::move(pieces);
    train.motions = {TrainMotion{rate}};
    return train;
}

struct JudgeCase {
    std::string name;
    Launch launch;
    std::vector<TrainView> trains;
    bool aimAtTrain;
    bool clear;
};

TEST(LaunchJudgeTest, APathIsClearOnlyWhenNoPieceComesWithinTheCarsClearance) {
    // The ring is reached after 10 units: 0.5 s of driving and a frame's latency. A piece a quarter
    // turn away gets there in that time at about 174 degrees a second.
    const float quarterTurnInTime = 90.0f / (0.5f + LaunchJudge::launchLatency);
    // 3 units from the crossing along the ring: inside the safety margin, outside a sure hit.
    const float threeUnitsOff = 180.0f - 3.0f / 10.0f * 57.2957795f;
    const std::vector<JudgeCase> cases = {
        {"no trains", towardsCentre, {}, false, true},
        {"a piece standing on the crossing", towardsCentre, {Train({OnRing(180.0f)})}, false, false},
        {"a piece on the far side of the ring", towardsCentre, {Train({OnRing(0.0f)})}, false, true},
        {"a piece a quarter turn away, standing", towardsCentre, {Train({OnRing(90.0f)})}, false, true},
        {"a piece turning onto the crossing", towardsCentre, {Train({OnRing(90.0f)}, quarterTurnInTime)}, false, false},
        {"a piece turning away from it", towardsCentre, {Train({OnRing(90.0f)}, -quarterTurnInTime)}, false, true},
        {"the second train blocks", towardsCentre, {Train({OnRing(0.0f)}), Train({OnRing(180.0f)})}, false, false},
        {"a car that does not move", {{0.0f, 0.0f, -20.0f}, {0.0f, 0.0f, 1.0f}, 0.0f}, {Train({OnRing(180.0f)})}, false, true},
        {"near the crossing: unsafe", towardsCentre, {Train({OnRing(threeUnitsOff)})}, false, false},
        {"near the crossing: no sure hit for a mistake", towardsCentre, {Train({OnRing(threeUnitsOff)})}, true, true},
        {"on the crossing: a sure hit for a mistake", towardsCentre, {Train({OnRing(180.0f)})}, true, false},
    };
    LaunchJudge judge;
    for (const JudgeCase& c : cases)
        EXPECT_EQ(judge.PathIsClear(c.launch, c.trains, c.aimAtTrain), c.clear) << c.name;
}

TEST(LaunchJudgeTest, EveryWayATrainMayTurnIsJudged) {
    // Steady, the piece stays a quarter turn away; reversing, it comes onto the crossing in time.
    TrainView train = Train({OnRing(90.0f)});
    LaunchJudge judge;
    EXPECT_TRUE(judge.PathIsClear(towardsCentre, std::vector<TrainView>{train}));
    train.motions.push_back(TrainMotion{90.0f / (0.5f + LaunchJudge::launchLatency)});
    EXPECT_FALSE(judge.PathIsClear(towardsCentre, std::vector<TrainView>{train}));
}

} // namespace
} // namespace Tarvik
