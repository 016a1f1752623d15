#pragma once

#include "engine/host/HostBridge.h"
#include "engine/replay/ReplayFile.h"

#include <deque>
#include <string>

namespace engine {

// The host during a replay: sends go nowhere, queries get the recorded answers in the order they
// were asked, and the recorded answers are delivered by the replay on their frames. A query the
// recording never saw means the replay has parted from it: that is kept as the problem.
class ReplayHost : public HostBridge {
public:
    void Queue(const HostQueryAnswer& answer) { answers.push_back(answer); }

    void Send(int /*code*/, const std::string& /*msg*/) override {}
    bool QueryBool(const std::string& method) override;
    std::string QueryString(const std::string& method) override;

    const std::string& problem() const { return firstProblem; }

private:
    bool Next(bool wantText, const std::string& method, HostQueryAnswer& answer);

    std::deque<HostQueryAnswer> answers;
    std::string firstProblem;
};

} // namespace engine
