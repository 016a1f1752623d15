#include "engine/settings/SettingsJson.h"

#include "engine/core/BoundedJson.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace engine {

namespace {

using Json = nlohmann::json;

// Invalid UTF-8 in a stored string must not make the dump throw; it is written as U+FFFD instead.
std::string Dump(const Json& json, int indent) {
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

bool FitsInt(const Json& value) {
    constexpr auto max = std::numeric_limits<int>::max();
    constexpr auto min = std::numeric_limits<int>::min();
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max);
    auto number = value.get<std::int64_t>();
    return number >= min && number <= max;
}

// The keys of the top level that appear more than once, in the order they repeat.
class DuplicateKeys : public nlohmann::json_sax<Json> {
public:
    std::vector<std::string> repeated;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return ++depth, true; }
    bool key(string_t& name) override {
        if (depth == 1 && !seen.insert(name).second) repeated.push_back(name);
        return true;
    }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return ++depth, true; }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    int depth = 0;
    std::set<std::string> seen;
};

std::string Quoted(const std::string& key) { return Dump(Json(key), -1); }

// 32-bit integers and strings are ours. A nested value means the file is not ours at all; any other
// value (true, null, 1.5, 2147483648) is a bad value of its key alone, kept apart for the repair.
std::string ReadValue(const std::string& key, const Json& value, SettingsData& data) {
    if (value.is_string()) {
        data.Set(key, value.get<std::string>());
        return {};
    }
    if (value.is_array() || value.is_object())
        return "value of " + Quoted(key) + " is " + Describe(value) + ", expected an integer or a string";
    if (value.is_number_integer() && FitsInt(value)) {
        data.Set(key, static_cast<int>(value.get<std::int64_t>()));
        return {};
    }
    SettingsData::Unusable bad{key, {}, std::nullopt};
    if (value.is_boolean()) {
        bad.what = "a boolean (" + Dump(value, -1) + ")";
        bad.number = value.get<bool>() ? 1.0 : 0.0;
    } else if (value.is_number()) {
        bad.what = value.is_number_float() ? "the number " + Dump(value, -1)
                                           : "the number " + Dump(value, -1) + ", beyond a 32-bit integer";
        bad.number = value.get<double>();
    } else {
        bad.what = Describe(value);
    }
    data.AddUnusable(std::move(bad));
    return {};
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

} // namespace

SettingsJson::ReadResult SettingsJson::Read(std::string_view text) {
    ReadResult result;
    // Some editors put a byte-order mark in front; it is no part of the JSON.
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    if (text.empty()) {
        result.error = "the file is empty";
        return result;
    }
    Json root = BoundedJson::Parse(text, result.error);
    if (root.is_discarded()) return result;
    if (!root.is_object()) {
        result.error = "expected a JSON object at the top level, found " + Describe(root);
        return result;
    }
    DuplicateKeys duplicates;
    Json::sax_parse(text, &duplicates, nlohmann::detail::input_format_t::json, true);
    for (const std::string& key : duplicates.repeated)
        result.warnings.push_back("the key " + Quoted(key) + " appears more than once; the last one is used");
    for (const auto& [key, value] : root.items()) {
        result.error = ReadValue(key, value, result.data);
        if (!result.error.empty()) {
            result.data.Clear();
            result.warnings.clear();
            return result;
        }
    }
    return result;
}

std::string SettingsJson::Write(const SettingsData& data) {
    Json root = Json::object();
    for (const auto& entry : data.Entries())
        std::visit([&root, &key = entry.first](const auto& held) { root[key] = held; }, entry.second);
    return Dump(root, 4) + "\n";
}

} // namespace engine
