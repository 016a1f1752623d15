#include "engine/replay/RecordingHost.h"

#include "engine/replay/ReplayLog.h"

namespace engine {

RecordingHost::RecordingHost(HostBridge& innerBridge, ReplayLog& replayLog)
    : inner(innerBridge), log(replayLog) {
    // Joined before any game listener, so the log hears each answer before the game acts on it.
    onMessage.Join([this](const std::string& json) { log.HeardHostAnswer(json); }, this);
    inner.onMessage.Join([this](const std::string& json) { onMessage.Raise(json); }, this);
}

bool RecordingHost::QueryBool(const std::string& method) {
    const bool answer = inner.QueryBool(method);
    log.HeardQuery({false, answer, {}});
    return answer;
}

std::string RecordingHost::QueryString(const std::string& method) {
    std::string answer = inner.QueryString(method);
    log.HeardQuery({true, false, answer});
    return answer;
}

void RecordingHost::BeforeUpdate(World& /*world*/) { inner.DispatchPending(); }

} // namespace engine
