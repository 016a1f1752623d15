#include "game/meta/StoredValuesCheck.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/settings/SettingsJson.h"
#include "engine/settings/SettingsStore.h"
#include "game/presentation/QualityManager.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace Tarvik {

namespace {

constexpr int intMax = std::numeric_limits<int>::max();

// A stored int must lie in [min, max]; one outside gets `fallback`, chosen to match what the game
// already made of it (a switch reads as on only when exactly 1, so 7 was off and stays off).
struct IntRule {
    const char* key; // a key, or a prefix followed by digits when `numbered`
    bool numbered;
    int min;
    int max;
    int fallback;
    // Out of range reads as the nearer end instead: a car's flags, so a damaged "c" never loses a car.
    bool nearest = false;
    // A number above `max` of a kind the file does not hold (2147483648, 1e20, 1e400) reads as `max`:
    // the wallet, which saturates there in play too, so an overflowed wallet stays full, not empty.
    bool saturating = false;
};

constexpr IntRule intRules[] = {
    {"currentLevelID", false, 0, intMax, 0},
    {"coinsValue", false, 0, intMax, 0, false, true},
    {"BestScore", false, 0, intMax, 0},
    {"dbri", false, 0, intMax, 0},
    {"csr", false, 0, 1, 0},
    {"sfxEnabled", false, 0, 1, 0},
    {"vibrationEnabled", false, 0, 1, 0},
    {"sis", true, 0, 1, 0, true},
    {"c", true, 0, 1, 0, true},
    // Unusable: start again from the best step; automatic quality finds its way down in seconds.
    {QualityManager::stepKey, false, 0, QualityManager::lowestStep, 0},
};

// A stored text; when `allowed` is given (ending in null) it must be one of them.
struct TextRule {
    const char* key;
    const char* const* allowed;
};

constexpr const char* qualities[] = {"auto", "high", "low", nullptr};
constexpr TextRule textRules[] = {{"dbr", nullptr}, {QualityManager::qualityKey, qualities}};

bool Matches(const IntRule& rule, std::string_view key) {
    if (!rule.numbered) return key == rule.key;
    std::string_view prefix = rule.key;
    if (key.size() <= prefix.size() || !key.starts_with(prefix)) return false;
    for (char c : key.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

const IntRule* RuleFor(std::string_view key) {
    for (const IntRule& rule : intRules)
        if (Matches(rule, key)) return &rule;
    return nullptr;
}

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Range(const IntRule& rule) {
    if (rule.min == 0 && rule.max == 1) return "0 or 1";
    if (rule.max == intMax) return "at least " + std::to_string(rule.min);
    return std::to_string(rule.min) + " to " + std::to_string(rule.max);
}

struct Fix {
    std::string key;
    std::optional<int> value; // none: the key is dropped and the game's default applies
    std::string line;
};

std::optional<Fix> CheckInt(const std::string& key, const IntRule& rule,
                            const engine::SettingsData::Value& held) {
    const std::string name = "Stored value \"" + key + "\"";
    if (const int* number = std::get_if<int>(&held)) {
        if (*number >= rule.min && *number <= rule.max) return std::nullopt;
        const int sound = rule.nearest ? (*number < rule.min ? rule.min : rule.max) : rule.fallback;
        return Fix{key, sound,
                   name + " is " + std::to_string(*number) + ", expected " + Range(rule) + "; using " +
                       std::to_string(sound)};
    }
    const std::string& text = std::get<std::string>(held);
    const std::string shown = "the text \"" + text.substr(0, 40) + (text.size() > 40 ? "…" : "") + "\"";
    std::optional<int> number = WholeNumber(text);
    if (number && *number >= rule.min && *number <= rule.max)
        return Fix{key, *number, name + " is " + shown + ", expected a number; using " + text};
    return Fix{key, std::nullopt,
               name + " is " + shown + ", expected " + Range(rule) + "; using the default"};
}

std::optional<Fix> CheckString(const std::string& key, const TextRule& rule,
                               const engine::SettingsData::Value& held) {
    const std::string name = "Stored value \"" + key + "\"";
    if (const int* number = std::get_if<int>(&held))
        return Fix{key, std::nullopt,
                   name + " is the number " + std::to_string(*number) + ", expected a text; using the default"};
    if (!rule.allowed) return std::nullopt;
    const std::string& text = std::get<std::string>(held);
    std::string expected;
    for (const char* const* allowed = rule.allowed; *allowed; ++allowed) {
        if (text == *allowed) return std::nullopt;
        expected += (expected.empty() ? "" : allowed[1] ? ", " : " or ") + std::string(*allowed);
    }
    return Fix{key, std::nullopt,
               name + " is the text \"" + text.substr(0, 40) + (text.size() > 40 ? "…" : "") + "\", expected " +
                   expected + "; using the default"};
}

// A value that was neither an int nor a text: a car's flags take the nearer of 0 and 1 (true and
// 1.5 keep the car), anything else is dropped for the game's default.
Fix CheckUnusable(const engine::SettingsData::Unusable& bad) {
    const std::string name = "Stored value \"" + bad.key + "\" is " + bad.what;
    const IntRule* rule = RuleFor(bad.key);
    if (rule && rule->nearest && bad.number) {
        const int sound = *bad.number >= 0.5 ? rule->max : rule->min;
        return Fix{bad.key, sound, name + ", expected " + Range(*rule) + "; using " + std::to_string(sound)};
    }
    if (rule && rule->saturating && bad.number && *bad.number > rule->max)
        return Fix{bad.key, rule->max, name + ", expected " + Range(*rule) + "; using " + std::to_string(rule->max)};
    bool isText = false;
    for (const TextRule& text : textRules) isText = isText || bad.key == text.key;
    const std::string expected = rule ? Range(*rule) : isText ? "a text" : "an integer or a text";
    return Fix{bad.key, std::nullopt, name + ", expected " + expected + "; using the default"};
}

bool Known(std::string_view key) {
    for (const TextRule& text : textRules)
        if (key == text.key) return true;
    return RuleFor(key) != nullptr;
}

// Keys the game does not use (another version's, or added by hand) are kept while the settings are
// small. Past this size they are dropped, so the game's own values always have room below the limit a
// start reads and every save reads back; its own values take well under a kilobyte.
constexpr std::size_t unknownKeysBudget = engine::BoundedJson::maxBytes - 64 * 1024;

std::vector<std::string> UnknownKeysOverBudget(const engine::SettingsStore& store, std::string& line) {
    const std::size_t size = engine::SettingsJson::Write(store.Entries()).size();
    if (size <= unknownKeysBudget) return {};
    std::vector<std::string> unknown;
    for (const auto& entry : store.Entries())
        if (!Known(entry.first)) unknown.push_back(entry.first);
    if (unknown.empty()) return {};
    line = "The settings take " + std::to_string(size) + " bytes, more than the " + std::to_string(unknownKeysBudget) +
           " kept for them; dropping the " + std::to_string(unknown.size()) +
           " keys the game does not use, so that every save stays readable";
    return unknown;
}

} // namespace

int StoredValuesCheck::Repair(engine::SettingsStore& store) {
    std::vector<Fix> fixes;
    for (const auto& [key, held] : store.Entries()) {
        std::optional<Fix> fix;
        if (const IntRule* rule = RuleFor(key)) fix = CheckInt(key, *rule, held);
        for (const TextRule& rule : textRules)
            if (key == rule.key) fix = CheckString(key, rule, held);
        if (fix) fixes.push_back(std::move(*fix));
    }
    for (const engine::SettingsData::Unusable& bad : store.UnusableValues()) fixes.push_back(CheckUnusable(bad));
    std::string unknownLine;
    const std::vector<std::string> unknown = UnknownKeysOverBudget(store, unknownLine);
    if (fixes.empty() && unknown.empty()) return 0;

    const std::string copy = store.KeepCopyAside();
    for (const Fix& fix : fixes) {
        engine::Log::Error(fix.line);
        if (fix.value)
            store.SetInt(fix.key, *fix.value);
        else
            store.DeleteKey(fix.key);
    }
    store.ForgetUnusable();
    if (!unknown.empty()) engine::Log::Error(unknownLine);
    for (const std::string& key : unknown) store.DeleteKey(key);
    if (!copy.empty()) engine::Log::Error("The settings as they were read are kept in " + copy);
    return static_cast<int>(fixes.size() + unknown.size());
}

} // namespace Tarvik
