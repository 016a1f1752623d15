#include "engine/host/HostAnswer.h"

#include "engine/core/BoundedJson.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A value's text: a string without its quotes, anything else as JSON.
std::string TextOf(const nlohmann::json& value) {
    // Invalid UTF-8 inside a nested value must not make the dump throw.
    return value.is_string() ? value.get<std::string>()
                             : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

bool ParseHostAnswer(const std::string& text, std::string& type, std::string& msg, std::string& error) {
    type.clear();
    msg.clear();
    error.clear();
    std::string reason;
    nlohmann::json answer = BoundedJson::Parse(text, reason);
    // Quoted in part only: an answer can be as long as the bound allows.
    const std::string quoted = BoundedJson::Excerpt(text);
    if (answer.is_discarded()) {
        error = "host answer is not JSON: " + quoted;
        return false;
    }
    if (!answer.is_object()) {
        error = "host answer is not a JSON object: " + quoted;
        return false;
    }
    auto typeMember = answer.find("type");
    if (typeMember == answer.end()) {
        error = "host answer has no \"type\": " + quoted;
        return false;
    }
    if (!typeMember->is_number() && !typeMember->is_string()) {
        error = "host answer's \"type\" is neither a number nor a string: " + quoted;
        return false;
    }
    auto msgMember = answer.find("msg");
    if (msgMember != answer.end() && !msgMember->is_string()) {
        error = "host answer's \"msg\" is not a string: " + quoted;
        return false;
    }
    type = TextOf(*typeMember);
    if (msgMember != answer.end()) msg = msgMember->get<std::string>();
    return true;
}

} // namespace engine
