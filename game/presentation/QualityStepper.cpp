/*
 * Frame writes drawing times into a ring and, once that is full, judges each further frame on the
 * latest 60: first the gap check, then the step down, then the step up.
 */
#include "game/presentation/QualityStepper.h"

#include <algorithm>

namespace Tarvik {

QualityStepper::QualityStepper(int step, int lowestStep)
    : current(std::clamp(step, 0, std::max(lowestStep, 0))), lowest(std::max(lowestStep, 0)) {}

QualityStepper::Move QualityStepper::Frame(float drawMs, double now) {
    window[static_cast<size_t>(next)] = drawMs;
    next = (next + 1) % windowFrames;
    if (filled < windowFrames) ++filled;
    if (filled < windowFrames) return Move::none;

    lastFigure = Percentile90();
    if (lastFigure >= upBelowMs)
        roomSince = -1.0;
    else if (roomSince < 0.0)
        roomSince = now;
    // The room clock above runs during the gap too, so that waiting time counts towards a step up.
    if (now - movedAt < stepGapSeconds) return Move::none;

    if (lastFigure > downAboveMs && current < lowest) {
        ++current;
        // Repeated failures ask for 10, 20, 40, then 60 seconds; nothing lowers it again.
        if (now - lastUp < upHeldSeconds) roomNeeded = std::min(roomNeeded * 2.0, longestRoomSeconds);
        Moved(now);
        return Move::down;
    }
    if (roomSince >= 0.0 && now - roomSince >= roomNeeded && current > 0) {
        --current;
        lastUp = now;
        Moved(now);
        return Move::up;
    }
    return Move::none;
}

float QualityStepper::Percentile90() const {
    std::array<float, windowFrames> sorted = window;
    // The 54th of 60: six frames of the window may be slower than the figure.
    const auto at = sorted.begin() + (windowFrames * 9) / 10 - 1;
    // Partly sorts the copy, since the ring's own order decides which frame is overwritten next.
    std::nth_element(sorted.begin(), at, sorted.end());
    return *at;
}

void QualityStepper::Moved(double now) {
    movedAt = now;
    filled = 0;
    next = 0;
    roomSince = -1.0;
}

} // namespace Tarvik
