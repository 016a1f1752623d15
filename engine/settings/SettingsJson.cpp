#include "engine/settings/SettingsJson.h"

#include "engine/core/BoundedJson.h"
#include "engine/settings/SettingsTextScrub.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <vector>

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

// The keys of the top level that appear more than once, in the order they repeat, and which of them
// holds a value the scrub replaced (the last time it appears, as that is the one used).
class TopLevelKeys : public nlohmann::json_sax<Json> {
public:
    explicit TopLevelKeys(const std::map<std::size_t, SettingsTextScrub::Damage>& damage) : scrubbed(damage) {}

    std::vector<std::string> repeated;
    std::map<std::string, SettingsTextScrub::Damage> damaged;

    bool null() override { return Value(false); }
    bool boolean(bool) override { return Value(false); }
    bool number_integer(number_integer_t) override { return Value(true); }
    bool number_unsigned(number_unsigned_t) override { return Value(true); }
    bool number_float(number_float_t, const string_t&) override { return Value(true); }
    bool string(string_t&) override { return Value(true); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Value(false), ++depth, true; }
    bool key(string_t& name) override {
        const std::size_t at = token++;
        if (depth != 1) return true;
        if (!seen.insert(name).second) repeated.push_back(name);
        current = name;
        keyDamage = Find(at);
        return true;
    }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return Value(false), ++depth, true; }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    const SettingsTextScrub::Damage* Find(std::size_t at) const {
        auto found = scrubbed.find(at);
        return found == scrubbed.end() ? nullptr : &found->second;
    }
    // A value begins: strings and numbers are tokens the scrub counted too.
    bool Value(bool counted) {
        const std::size_t at = counted ? token++ : token;
        if (depth != 1) return true;
        const SettingsTextScrub::Damage* damage = keyDamage ? keyDamage : counted ? Find(at) : nullptr;
        if (damage)
            damaged[current] = *damage;
        else
            damaged.erase(current);
        return true;
    }

    const std::map<std::size_t, SettingsTextScrub::Damage>& scrubbed;
    int depth = 0;
    std::size_t token = 0;
    std::string current;
    const SettingsTextScrub::Damage* keyDamage = nullptr;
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

// A value the scrub had to replace: bytes that are not UTF-8 (in the value or in its key), or a
// number no double holds, which counts as the infinity on its side so a clamp can take the nearer end.
SettingsData::Unusable Scrubbed(const std::string& key, const SettingsTextScrub::Damage& damage) {
    if (damage.badBytes) return {key, "a text with bytes that are not UTF-8", std::nullopt};
    const double infinity = std::numeric_limits<double>::infinity();
    const std::string shown = damage.number.size() > 40 ? damage.number.substr(0, 40) + "…" : damage.number;
    return {key, "the number " + shown + ", beyond the range of a number",
            damage.number.starts_with('-') ? -infinity : infinity};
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
    if (text.size() > BoundedJson::maxBytes) {
        BoundedJson::Parse(text, result.error);
        return result;
    }
    // What the scrub adds (three bytes for one bad one) is no reason to refuse a text within the limit.
    const SettingsTextScrub::Result scrubbed = SettingsTextScrub::Scrub(text);
    Json root = BoundedJson::Parse(scrubbed.text, result.error, scrubbed.text.size());
    if (root.is_discarded()) return result;
    if (!root.is_object()) {
        result.error = "expected a JSON object at the top level, found " + Describe(root);
        return result;
    }
    TopLevelKeys keys(scrubbed.damaged);
    Json::sax_parse(scrubbed.text, &keys, nlohmann::detail::input_format_t::json, true);
    for (const std::string& key : keys.repeated)
        result.warnings.push_back("the key " + Quoted(key) + " appears more than once; the last one is used");
    for (const auto& [key, value] : root.items()) {
        if (auto damage = keys.damaged.find(key); damage != keys.damaged.end()) {
            result.data.AddUnusable(Scrubbed(key, damage->second));
            continue;
        }
        result.error = ReadValue(key, value, result.data);
        if (!result.error.empty()) {
            result.data.Clear();
            result.warnings.clear();
            return result;
        }
    }
    return result;
}

std::string SettingsJson::Write(const SettingsData& data) { return Write(data.Entries()); }

// Compact: the file stays about the size of what it holds, so a save is no larger than the file read.
std::string SettingsJson::Write(const SettingsData::Map& entries) {
    Json root = Json::object();
    for (const auto& entry : entries)
        std::visit([&root, &key = entry.first](const auto& held) { root[key] = held; }, entry.second);
    return Dump(root, -1) + "\n";
}

} // namespace engine
