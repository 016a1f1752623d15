/*
 * Turns settings text into values and back through nlohmann's JSON type. Read stops at the first
 * problem and returns the reason with empty data, so a caller never gets half a file. Write emits
 * one flat object holding only the two types that ReadValue accepts.
 */
#include "engine/settings/SettingsJson.h"

#include "engine/core/BoundedJson.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace engine {

namespace {

using Json = nlohmann::json;

// Invalid UTF-8 in a stored string must not make the dump throw; it is written as U+FFFD instead.
std::string Dump(const Json& json, int indent) {
    // An indent of -1 gives a single line, used in messages; the file itself is written with 4.
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_float: return "a floating-point number (" + Dump(value, -1) + ")";
    case Json::value_t::null: return "null";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::string: return "a string";
    default: return std::string("a ") + value.type_name();
    }
}

// The value must already be known to be an integer. Unsigned values are compared as 64-bit
// unsigned first: 18446744073709551615 read as a signed number would become -1 and pass.
bool FitsInt(const Json& value) {
    constexpr auto max = std::numeric_limits<int>::max();
    constexpr auto min = std::numeric_limits<int>::min();
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max);
    auto number = value.get<std::int64_t>();
    return number >= min && number <= max;
}

// Only 32-bit integers and strings are ours; anything else means the file was not written by us.
std::string ReadValue(const std::string& key, const Json& value, SettingsData& data) {
    if (value.is_string()) {
        data.Set(key, value.get<std::string>());
        return {};
    }
    // Dumping the key as JSON puts it in quotes and escapes control characters, so the message
    // stays on one line.
    std::string name = "value of " + Dump(Json(key), -1);
    // A whole number written as 3.0 is a float to the parser and is refused here.
    if (!value.is_number_integer())
        return name + " is " + Describe(value) + ", expected an integer or a string";
    // 2147483647 is accepted, 2147483648 is not.
    if (!FitsInt(value)) return name + " (" + Dump(value, -1) + ") does not fit in a 32-bit integer";
    data.Set(key, static_cast<int>(value.get<std::int64_t>()));
    return {};
}

} // namespace

SettingsJson::ReadResult SettingsJson::Read(std::string_view text) {
    ReadResult result;
    if (text.empty()) {
        result.error = "the file is empty";
        return result;
    }
    Json root = BoundedJson::Parse(text, result.error);
    // A discarded root means parsing failed; the reason has come back through result.error.
    if (root.is_discarded()) return result;
    if (!root.is_object()) {
        result.error = "expected a JSON object at the top level, found " + Describe(root);
        return result;
    }
    for (const auto& [key, value] : root.items()) {
        result.error = ReadValue(key, value, result.data);
        if (!result.error.empty()) {
            // Values read before the bad one are dropped: {"a": 1, "b": true} gives an error and
            // no "a".
            result.data.Clear();
            return result;
        }
    }
    return result;
}

std::string SettingsJson::Write(const SettingsData& data) {
    Json root = Json::object();
    // Visiting hands over the held int or string itself, so each entry keeps its type in the JSON.
    for (const auto& entry : data.Entries())
        std::visit([&root, &key = entry.first](const auto& held) { root[key] = held; }, entry.second);
    return Dump(root, 4) + "\n";
}

} // namespace engine
