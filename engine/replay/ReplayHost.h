#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/host/HostBridge.h"
#include "engine/replay/ReplayFile.h"

#include <deque>
#include <string>

namespace engine {

// The host during a replay: queries get the recorded answers in the order they were asked, and
// the recorded answers are delivered by the replay on their frames. The host the run would have
// had stays behind as a shadow: it hears the sends (so what it counts, such as ads shown, comes out
// the same) but its own answers are dropped, and its queue is emptied once a frame. A query the
// recording never saw means the replay has parted from it: that is kept as the problem.
class ReplayHost : public HostBridge, public FrameSystem {
public:
    explicit ReplayHost(HostBridge& shadow) : shadow(shadow) {}

    void Queue(const HostQueryAnswer& answer) { answers.push_back(answer); }

    void Send(int code, const std::string& msg) override { shadow.Send(code, msg); }
    bool QueryBool(const std::string& method) override;
    std::string QueryString(const std::string& method) override;

    const std::string& problem() const { return firstProblem; }

    void BeforeUpdate(World& /*world*/) override { shadow.DispatchPending(); }

private:
    bool Next(bool wantText, const std::string& method, HostQueryAnswer& answer);

    HostBridge& shadow;
    std::deque<HostQueryAnswer> answers;
    std::string firstProblem;
};

} // namespace engine
