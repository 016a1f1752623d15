#pragma once

#include "engine/settings/SettingsData.h"

#include <string>

namespace engine {

class World;

// Persistent ints and strings by key. Reads and writes touch memory only; Save() writes them to the
// back end's storage. A value of the other type than asked for reads as the default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The store of the current world (or of `world`); a world without one gets an empty
    // in-memory store, so headless runs and tests never touch the player's file.
    static SettingsStore& Current();
    static SettingsStore& In(World& world);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every value to storage; false (and an error logged) when that failed. The values in
    // memory are kept either way.
    virtual bool Save() = 0;

protected:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;

    SettingsData& Data() { return data; }
    const SettingsData& Data() const { return data; }

private:
    SettingsData data;
};

} // namespace engine
