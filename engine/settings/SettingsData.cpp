/*
 * Looks up and erases map entries by string_view, without building a string, thanks to the map's
 * transparent comparator.
 */
#include "engine/settings/SettingsData.h"

namespace engine {

const int* SettingsData::FindInt(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<int>(&found->second);
}

const std::string* SettingsData::FindString(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<std::string>(&found->second);
}

void SettingsData::Erase(std::string_view key) {
    auto found = values.find(key);
    // Erased by iterator, since std::map takes a string_view for erase only from C++23 on.
    if (found != values.end()) values.erase(found);
}

} // namespace engine
