/*
 * Moves each queued date into last before returning it, so an empty queue still has an answer:
 * 1970-01-01 if nothing was queued.
 */
#include "engine/replay/ReplayDateSource.h"

namespace engine {

std::string ReplayDateSource::LocalDateText() {
    if (dates.empty()) {
        if (firstProblem.empty()) firstProblem = "the game asked for the date more often than recorded";
        return last;
    }
    last = std::move(dates.front());
    dates.pop_front();
    return last;
}

} // namespace engine
