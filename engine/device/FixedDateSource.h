#pragma once

#include "engine/device/DateSource.h"

#include <chrono>

namespace engine {

// A calendar that only moves when told to, for tests and replays.
class FixedDateSource : public DateSource {
public:
    FixedDateSource(int year = 2026, int month = 1, int day = 1);

    std::string LocalDateText() override;

    // An impossible date (2026-02-30) is refused with an error logged; the date stays.
    bool SetDate(int year, int month, int day);
    // Forward or back by whole days, across month and year ends.
    void AdvanceDays(int days);

private:
    std::chrono::year_month_day date;
};

} // namespace engine
