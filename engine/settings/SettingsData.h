#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The key/value map behind every settings store. A key holds either an int or a string; setting it
// with the other type replaces the old value.
class SettingsData {
public:
    using Value = std::variant<int, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    // Null when the key is missing or holds the other type.
    const int* FindInt(std::string_view key) const;
    const std::string* FindString(std::string_view key) const;

    bool Has(std::string_view key) const { return values.find(key) != values.end(); }
    void Set(const std::string& key, Value value) { values.insert_or_assign(key, std::move(value)); }
    void Erase(std::string_view key);
    void Clear() { values.clear(); }

    bool Empty() const { return values.empty(); }
    const Map& Entries() const { return values; }

private:
    Map values;
};

} // namespace engine
