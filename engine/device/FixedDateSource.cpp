/*
 * Keeps one calendar date that changes through SetDate and AdvanceDays alone, and prints it
 * zero-padded as ISO text.
 */
#include "engine/device/FixedDateSource.h"

#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

FixedDateSource::FixedDateSource(int year, int month, int day)
    : date(std::chrono::year{2026}, std::chrono::month{1}, std::chrono::day{1}) {
    // A refused date leaves the 2026-01-01 set above in place.
    SetDate(year, month, day);
}

std::string FixedDateSource::LocalDateText() {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

bool FixedDateSource::SetDate(int year, int month, int day) {
    namespace chrono = std::chrono;
    // Ranges first: month and day hold unspecified values beyond 255.
    bool inRange = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
    // Out-of-range input is swapped for 1 just to build the value; inRange still rejects it below.
    // ok() then catches days the month lacks, such as 2026-02-30.
    chrono::year_month_day wanted{chrono::year{year}, chrono::month{inRange ? unsigned(month) : 1u},
                                  chrono::day{inRange ? unsigned(day) : 1u}};
    if (!inRange || !wanted.ok()) {
        Log::Error("FixedDateSource.SetDate: no such date " + std::to_string(year) + "-" +
                   std::to_string(month) + "-" + std::to_string(day));
        return false;
    }
    date = wanted;
    return true;
}

void FixedDateSource::AdvanceDays(int days) {
    // Going through a day count carries over month ends: 2026-01-31 plus 1 becomes 2026-02-01.
    date = std::chrono::year_month_day{std::chrono::sys_days{date} + std::chrono::days{days}};
}

} // namespace engine
