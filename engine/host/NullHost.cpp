/*
 * Stands in for an absent host: sends end in the log, and queries ignore the method name they get.
 */
#include "engine/host/NullHost.h"

#include "engine/core/Log.h"

namespace engine {

void NullHost::Send(int code, const std::string& msg) {
    Log::Info("NullHost.Send(" + std::to_string(code) + ", \"" + msg + "\")");
}

bool NullHost::QueryBool(const std::string& /*method*/) { return false; }

std::string NullHost::QueryString(const std::string& /*method*/) { return ""; }

} // namespace engine
