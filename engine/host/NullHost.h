#pragma once

#include "engine/host/HostBridge.h"

namespace engine {

// No host app: sends are logged at information level, every query answers
// false or "" (no ad ready, no exit flow, the test channel).
class NullHost : public HostBridge {
public:
    void Send(int code, const std::string& msg) override;
    bool QueryBool(const std::string& method) override;
    std::string QueryString(const std::string& method) override;
};

} // namespace engine
