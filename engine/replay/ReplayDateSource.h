#pragma once

#include "engine/device/DateSource.h"

#include <deque>
#include <string>

namespace engine {

// The date during a replay: the recorded answers in the order they were asked. Asked once more
// than recorded, it repeats the last one and keeps that as the problem.
class ReplayDateSource : public DateSource {
public:
    void Queue(const std::string& text) { dates.push_back(text); }

    std::string LocalDateText() override;

    const std::string& problem() const { return firstProblem; }

private:
    std::deque<std::string> dates;
    std::string last = "1970-01-01";
    std::string firstProblem;
};

} // namespace engine
