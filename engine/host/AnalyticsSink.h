#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// Where the game's analytics reports go, when anything is installed as this
// world service (world.services().Set<AnalyticsSink>(...)). Without one the
// game builds its reports and drops them.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // One report: the event's name and its parameters, a JSON object.
    virtual void Report(const std::string& eventName, const nlohmann::ordered_json& params) = 0;
};

} // namespace engine
