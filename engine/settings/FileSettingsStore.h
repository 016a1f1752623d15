#pragma once

#include "engine/settings/SettingsStore.h"

#include <filesystem>
#include <string>

namespace engine {

// Settings kept in one JSON file, read when the store is made and replaced atomically by Save().
// A file that cannot be read back is moved aside to "<name>.corrupt-<N>" and play starts from
// defaults: a bad file never crashes the game and is never silently overwritten.
class FileSettingsStore : public SettingsStore {
public:
    explicit FileSettingsStore(std::filesystem::path file);

    bool Save() override;
    const std::filesystem::path& Path() const { return path; }

private:
    void Load();
    void SetAside(const std::string& reason);
    std::filesystem::path FreeAsidePath() const;

    std::filesystem::path path;
    // Set when a bad file could not be moved aside: saving would destroy it, so Save refuses.
    bool keepBadFile = false;
};

} // namespace engine
