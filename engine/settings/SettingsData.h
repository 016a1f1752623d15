#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The key/value map behind every settings store. A key holds either an int or a string; setting it
// with the other type replaces the old value. What a file held under a key that is neither (true,
// null, 1.5, 2147483648) is kept apart as unusable, for the game to repair that key alone.
class SettingsData {
public:
    using Value = std::variant<int, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    struct Unusable {
        std::string key;
        std::string what;             // "a boolean", "the number 1.5", for the log line
        std::optional<double> number; // its numeric value where it has one (true is 1, false 0)
    };

    // Null when the key is missing or holds the other type.
    const int* FindInt(std::string_view key) const;
    const std::string* FindString(std::string_view key) const;

    bool Has(std::string_view key) const { return values.find(key) != values.end(); }
    void Set(const std::string& key, Value value) { values.insert_or_assign(key, std::move(value)); }
    void Erase(std::string_view key);
    void Clear() {
        values.clear();
        unusable.clear();
    }
    void AddUnusable(Unusable value) { unusable.push_back(std::move(value)); }
    const std::vector<Unusable>& UnusableValues() const { return unusable; }
    void ForgetUnusable() { unusable.clear(); }

    bool Empty() const { return values.empty(); }
    const Map& Entries() const { return values; }

private:
    Map values;
    std::vector<Unusable> unusable;
};

} // namespace engine
