/*
 * Answers queries from the front of the recorded queue; a query that can't be matched gets false
 * or an empty text.
 */
#include "engine/replay/ReplayHost.h"

namespace engine {

// On a mismatch the front answer stays queued, so a later query of its kind can still take it.
bool ReplayHost::Next(bool wantText, const std::string& method, HostQueryAnswer& answer) {
    if (answers.empty() || answers.front().isText != wantText) {
        if (firstProblem.empty())
            firstProblem = "the game asked the host \"" + method + "\", which the recording did not";
        return false;
    }
    answer = std::move(answers.front());
    answers.pop_front();
    return true;
}

bool ReplayHost::QueryBool(const std::string& method) {
    HostQueryAnswer answer;
    return Next(false, method, answer) && answer.flag;
}

std::string ReplayHost::QueryString(const std::string& method) {
    HostQueryAnswer answer;
    return Next(true, method, answer) ? answer.text : std::string();
}

} // namespace engine
