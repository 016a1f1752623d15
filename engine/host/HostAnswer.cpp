#include "engine/host/HostAnswer.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A value's text: a string without its quotes, anything else as JSON.
std::string TextOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

bool ParseHostAnswer(const std::string& text, std::string& type, std::string& msg, std::string& error) {
    type.clear();
    msg.clear();
    error.clear();
    nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
    if (answer.is_discarded()) {
        error = "host answer is not JSON: " + text;
        return false;
    }
    if (!answer.is_object()) {
        error = "host answer is not a JSON object: " + text;
        return false;
    }
    auto typeMember = answer.find("type");
    if (typeMember == answer.end()) {
        error = "host answer has no \"type\": " + text;
        return false;
    }
    if (!typeMember->is_number() && !typeMember->is_string()) {
        error = "host answer's \"type\" is neither a number nor a string: " + text;
        return false;
    }
    auto msgMember = answer.find("msg");
    if (msgMember != answer.end() && !msgMember->is_string()) {
        error = "host answer's \"msg\" is not a string: " + text;
        return false;
    }
    type = TextOf(*typeMember);
    if (msgMember != answer.end()) msg = msgMember->get<std::string>();
    return true;
}

} // namespace engine
