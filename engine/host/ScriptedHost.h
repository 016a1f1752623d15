#pragma once

#include "engine/host/HostBridge.h"
#include "engine/host/HostSend.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// The host app as a test plays it: records every send and query in order,
// answers queries from what the test set (unknown methods: false / ""), and
// answers with JSON through Answer, dispatched like a real host's.
class ScriptedHost : public HostBridge {
public:
    void Send(int code, const std::string& msg) override;
    bool QueryBool(const std::string& method) override;
    std::string QueryString(const std::string& method) override;

    void SetBool(const std::string& method, bool value) { bools[method] = value; }
    void SetString(const std::string& method, const std::string& value) { strings[method] = value; }
    void Answer(const std::string& json) { Deliver(json); }

    const std::vector<HostSend>& Sends() const { return sends; }
    const std::vector<std::string>& Queries() const { return queries; }
    int CountSends(int code) const;
    int CountQueries(const std::string& method) const;
    void ClearRecords();

private:
    std::map<std::string, bool> bools;
    std::map<std::string, std::string> strings;
    std::vector<HostSend> sends;
    std::vector<std::string> queries;
};

} // namespace engine
