/*
 * Logs sends and queries in call order and answers queries from two maps, one for bools and one
 * for strings.
 */
#include "engine/host/ScriptedHost.h"

#include <algorithm>

namespace engine {

void ScriptedHost::Send(int code, const std::string& msg) { sends.push_back({code, msg}); }

bool ScriptedHost::QueryBool(const std::string& method) {
    // Recorded before the lookup, so unknown methods count as queries too.
    queries.push_back(method);
    auto found = bools.find(method);
    return found != bools.end() && found->second;
}

std::string ScriptedHost::QueryString(const std::string& method) {
    queries.push_back(method);
    auto found = strings.find(method);
    return found == strings.end() ? std::string() : found->second;
}

int ScriptedHost::CountSends(int code) const {
    return static_cast<int>(
        std::count_if(sends.begin(), sends.end(), [code](const HostSend& s) { return s.code == code; }));
}

int ScriptedHost::CountQueries(const std::string& method) const {
    return static_cast<int>(std::count(queries.begin(), queries.end(), method));
}

void ScriptedHost::ClearRecords() {
    // The scripted answers stay, so a test can reset its counts midway and keep its setup.
    sends.clear();
    queries.clear();
}

} // namespace engine
