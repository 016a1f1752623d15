/*
 * Checks the date sources behind the DateSource service: a settable one whose calendar arithmetic
 * and validation are tested by table, and the system one, compared with the C library's local
 * date. Dates are read as zero-padded year-month-day text. The last test shows how Current and In
 * find the source through the world's services, where an installed source takes over from the
 * device one.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/FixedDateSource.h"
#include "engine/device/SystemDateSource.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <regex>

namespace {

using engine::DateSource;
using engine::FixedDateSource;

// One start date, a signed number of days to move, and the text expected afterwards.
struct AdvanceCase {
    const char* name;
    int year, month, day;
    int days;
    const char* expected;
};

TEST(FixedDateSourceTest, AdvancingCrossesMonthAndYearEndsAndLeapDays) {
    // The leap rows cover the full rule: a year divisible by 4 has a 29 February, but a century
    // year only if it is also divisible by 400, so 2100 has none. The 366-day row lands on 1
    // January again only if the leap day is counted.
    const AdvanceCase cases[] = {
        {"within a month", 2026, 12, 3, 20, "2026-12-23"},
        {"nothing", 2026, 12, 23, 0, "2026-12-23"},
        {"into the next month", 2026, 4, 30, 1, "2026-05-01"},
        {"into the next year", 2026, 12, 31, 1, "2027-01-01"},
        {"a leap year's February", 2028, 2, 28, 1, "2028-02-29"},
        {"past a leap day", 2028, 2, 29, 1, "2028-03-01"},
        {"a common year's February", 2027, 2, 28, 1, "2027-03-01"},
        {"a century without a leap day", 2100, 2, 28, 1, "2100-03-01"},
        {"a whole leap year", 2028, 1, 1, 366, "2029-01-01"},
        {"back over a year end", 2027, 1, 1, -1, "2026-12-31"},
        {"back over a leap day", 2028, 3, 1, -1, "2028-02-29"},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixedDateSource dates(c.year, c.month, c.day);
        dates.AdvanceDays(c.days);
        EXPECT_EQ(dates.LocalDateText(), c.expected);
    }
}

TEST(FixedDateSourceTest, ImpossibleDatesAreRefusedAndTheDateStays) {
    FixedDateSource dates(2026, 12, 23);
    const struct {
        const char* name;
        int year, month, day;
    } cases[] = {
        {"30 February", 2026, 2, 30}, {"29 February of a common year", 2027, 2, 29},
        {"month 13", 2026, 13, 1},    {"month 0", 2026, 0, 1},
        {"day 0", 2026, 1, 0},        {"negative day", 2026, 1, -5},
        {"31 April", 2026, 4, 31},    {"year 0", 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row keeps the error count at one per refused date. The same
        // source is used for all rows, so a refusal that changed the date even partly would show
        // in the text.
        engine::LogCapture capture;
        EXPECT_FALSE(dates.SetDate(c.year, c.month, c.day));
        EXPECT_EQ(capture.CountErrors(), 1);
        EXPECT_EQ(dates.LocalDateText(), "2026-12-23");
    }
    engine::LogCapture capture;
    EXPECT_FALSE(dates.SetDate(2026, 2, 30));
    // The message prints the numbers as given, without the zero padding that LocalDateText adds.
    EXPECT_TRUE(capture.ContainsError("FixedDateSource.SetDate: no such date 2026-2-30"));
    EXPECT_TRUE(dates.SetDate(2024, 2, 29));
    EXPECT_EQ(dates.LocalDateText(), "2024-02-29");
}

TEST(SystemDateSourceTest, GivesTodaysLocalDateAsIsoText) {
    // Formats the local date independently of the code under test. The text needs ten characters
    // and a terminator, which fits the buffer.
    auto today = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
        return std::string(text);
    };
    // The date is read on both sides of the call because midnight may pass in between. The result
    // must then match one of the two readings.
    std::string before = today();
    std::string date = engine::SystemDateSource().LocalDateText();
    std::string after = today();

    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d{2}-\d{2})"))) << date;
    EXPECT_TRUE(date == before || date == after)
        << date << " (around midnight: " << before << ", " << after << ")";
}

TEST(DateSourceServiceTest, AWorldReadsTheDeviceDateUnlessATestInstallsItsOwn) {
    engine::World world;
    // Current needs no argument because it follows the world that was just created.
    EXPECT_NE(dynamic_cast<engine::SystemDateSource*>(&DateSource::Current()), nullptr);
    world.services().Own<DateSource>(std::make_unique<FixedDateSource>(2026, 12, 23));
    EXPECT_EQ(DateSource::Current().LocalDateText(), "2026-12-23");
    EXPECT_EQ(&DateSource::In(world), &DateSource::Current());
}

} // namespace
