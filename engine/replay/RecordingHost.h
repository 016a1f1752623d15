#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/host/HostBridge.h"

namespace engine {

class ReplayLog;

// Stands in front of the real host bridge while a run is recorded: sends and queries go through
// to it, and every query answer and every answer handed to the game is told to the log. The
// real host's own queue is emptied into this bridge once a frame, before Update, as the host
// dispatch would.
class RecordingHost : public HostBridge, public FrameSystem {
public:
    RecordingHost(HostBridge& inner, ReplayLog& log);

    void Send(int code, const std::string& msg) override { inner.Send(code, msg); }
    bool QueryBool(const std::string& method) override;
    std::string QueryString(const std::string& method) override;

    void BeforeUpdate(World& world) override;

private:
    HostBridge& inner;
    ReplayLog& log;
};

} // namespace engine
