#include "engine/settings/SettingsStore.h"

#include "engine/core/ServiceAccess.h"
#include "engine/settings/MemorySettingsStore.h"

namespace engine {

SettingsStore& SettingsStore::Current() { return CurrentService<SettingsStore, MemorySettingsStore>(); }

SettingsStore& SettingsStore::In(World& world) { return ServiceIn<SettingsStore, MemorySettingsStore>(world); }

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const int* value = data.FindInt(key);
    return value ? *value : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) { data.Set(key, value); }

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = data.FindString(key);
    return value ? *value : defaultValue;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) { data.Set(key, value); }

bool SettingsStore::HasKey(const std::string& key) const { return data.Has(key); }

void SettingsStore::DeleteKey(const std::string& key) { data.Erase(key); }

void SettingsStore::DeleteAll() { data.Clear(); }

} // namespace engine
