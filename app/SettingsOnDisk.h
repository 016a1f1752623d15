#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// What the settings file on disk holds, read without the store's repairs and set-asides: after saves
// that failed, that is what the next start finds, which the values in memory no longer tell.
class SettingsOnDisk {
public:
    // The int under `key`: 0 when the file or the key is missing (the game's default); none when the
    // file cannot be read back or the key holds something else.
    static std::optional<int> Int(const std::filesystem::path& file, const std::string& key);
};

} // namespace app
