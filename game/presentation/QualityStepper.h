#pragma once

#include <array>

namespace Tarvik {

// The rule that moves automatic quality: fed the drawing time of each frame at the current step and
// the real time it was measured at, it steps down (cheaper) while the frame does not fit its budget
// and back up once there has been room for a while. Pure logic over the numbers it is given.
//
// The budget: 60 frames a second with margin. Down when the 90th percentile of the last 60 frames is
// above downAboveMs; up when that percentile has stayed below upBelowMs for upAfterSeconds; never two
// moves less than stepGapSeconds apart. After a move the window starts empty, so a move is judged only
// on frames drawn at the new step. One slow frame is below the 90th percentile and moves nothing.
// A step up that does not hold (down again within upHeldSeconds) doubles the room asked for before
// the next step up, up to longestRoomSeconds: on a machine whose load comes and goes it stays down.
//
// Why these figures: the slowest frames of a run came out up to 1.85 times its 90th percentile on a
// busy machine, so a 90th percentile of 9 ms keeps even those inside the 16.7 ms of a frame. The
// dearest step is at most 1.5 times the next cheaper one (smoothing), so below 5 ms there is room to
// step up without having to come straight back down.
class QualityStepper {
public:
    static constexpr int windowFrames = 60;
    static constexpr float downAboveMs = 9.0f;
    static constexpr float upBelowMs = 5.0f;
    static constexpr double upAfterSeconds = 5.0;
    static constexpr double stepGapSeconds = 2.0;
    static constexpr double upHeldSeconds = 10.0;
    static constexpr double longestRoomSeconds = 60.0;

    enum class Move { none, down, up };

    // Starts at `step` of 0 (the best) to `lowest` (the cheapest).
    QualityStepper(int step, int lowest);

    Move Frame(float drawMs, double now);

    int step() const { return current; }
    // The 90th percentile of the window when it was last judged (what moved it, after a move).
    float figure() const { return lastFigure; }

private:
    float Percentile90() const;
    void Moved(double now);

    std::array<float, windowFrames> window{};
    int filled = 0;
    int next = 0;
    int current = 0;
    int lowest = 0;
    double movedAt = -stepGapSeconds; // the first move may come as soon as the window is full
    double roomSince = -1.0;          // below upBelowMs since then; negative: not now
    double roomNeeded = upAfterSeconds;
    double lastUp = -upHeldSeconds - 1.0;
    float lastFigure = 0.0f;
};

} // namespace Tarvik
