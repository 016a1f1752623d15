/*
 * Wraps each report in an object and passes it to the line writer.
 */
#include "platform/host/AnalyticsFile.h"

namespace platform {

void AnalyticsFile::Report(const std::string& eventName, const nlohmann::ordered_json& params) {
    lines.Write({{"event", eventName}, {"params", params}});
}

} // namespace platform
