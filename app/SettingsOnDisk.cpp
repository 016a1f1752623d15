/*
 * Looks up one integer in the settings file, keeping "not there", which gives 0, apart from "there
 * but unusable", which gives none.
 */
#include "app/SettingsOnDisk.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/settings/SettingsJson.h"

namespace app {

std::optional<int> SettingsOnDisk::Int(const std::filesystem::path& file, const std::string& key) {
    std::string text;
    const engine::BoundedFile::Result read = engine::BoundedFile::Read(file, engine::BoundedJson::maxBytes, text);
    if (read.outcome == engine::BoundedFile::Outcome::missing) return 0;
    if (read.outcome != engine::BoundedFile::Outcome::read) return std::nullopt;
    const engine::SettingsJson::ReadResult settings = engine::SettingsJson::Read(text);
    if (!settings.error.empty()) return std::nullopt;
    // A key that Has does not find may still be in the file with a value the reader rejected; the
    // list of unusable values tells that from a missing key.
    if (!settings.data.Has(key)) {
        for (const auto& bad : settings.data.UnusableValues())
            if (bad.key == key) return std::nullopt;
        return 0;
    }
    const int* value = settings.data.FindInt(key);
    return value ? std::optional<int>(*value) : std::nullopt;
}

} // namespace app
