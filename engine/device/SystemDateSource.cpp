/*
 * Formats the current time in the local zone as ISO text, or gives 1970-01-01 when the conversion
 * fails.
 */
#include "engine/device/SystemDateSource.h"

#include <ctime>

namespace engine {

std::string SystemDateSource::LocalDateText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return "1970-01-01";
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

} // namespace engine
