/*
 * Adapts the analytics sink interface to a JSON-lines file it owns: writtenAll() turns false if
 * Open fails, but stays true when no file was ever opened.
 */
#pragma once

#include "engine/host/AnalyticsSink.h"
#include "platform/host/JsonLinesFile.h"

namespace platform {

// Analytics reports as JSON lines: {"event":"level_start","params":{"level_number":1}}.
class AnalyticsFile : public engine::AnalyticsSink {
public:
    bool Open(const std::filesystem::path& file) { return lines.Open(file); }
    void Report(const std::string& eventName, const nlohmann::ordered_json& params) override;
    bool writtenAll() const { return lines.writtenAll(); }

private:
    JsonLinesFile lines;
};

} // namespace platform
