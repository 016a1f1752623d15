#pragma once

#include <string>

namespace engine {

// One message the game sent to the host app, as a scripted host saw it.
struct HostSend {
    int code = 0;
    std::string msg;
    bool operator==(const HostSend&) const = default;
};

} // namespace engine
