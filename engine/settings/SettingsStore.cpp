#include "engine/settings/SettingsStore.h"

#include "engine/core/ServiceAccess.h"
#include "engine/settings/MemorySettingsStore.h"

namespace engine {

SettingsStore& SettingsStore::Current() { return CurrentService<SettingsStore, MemorySettingsStore>(); }

SettingsStore& SettingsStore::In(World& world) {
    return ServiceIn<SettingsStore, MemorySettingsStore>(world);
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const int* value = data.FindInt(key);
    return value ? *value : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) { Change(key, value); }

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = data.FindString(key);
    return value ? *value : defaultValue;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) { Change(key, value); }

const SettingsData::Value* SettingsStore::Find(const std::string& key) const {
    auto found = data.Entries().find(key);
    return found == data.Entries().end() ? nullptr : &found->second;
}

bool SettingsStore::HasKey(const std::string& key) const { return data.Has(key); }

void SettingsStore::DeleteKey(const std::string& key) {
    if (!data.Has(key)) return;
    data.Erase(key);
    changed = true;
    ++valuesRevision;
}

void SettingsStore::ForgetUnusable() {
    if (data.UnusableValues().empty()) return;
    data.ForgetUnusable();
    changed = true;
    ++valuesRevision;
}

void SettingsStore::DeleteAll() {
    if (data.Empty()) return;
    data.Clear();
    changed = true;
    ++valuesRevision;
}

bool SettingsStore::Save() { return Persist(true); }

void SettingsStore::SaveSoon() {
    changed = false;
    Note(WriteSoon(true));
}

// The frame's save leaves the rename to reach the disk with the file system's next commit (the next
// save's own sync makes it so): one sync a frame instead of two, and a power cut still finds the
// previous file or this one whole.
void SettingsStore::SaveIfChanged(double playSeconds) {
    if (changed) {
        changed = false;
        Note(WriteSoon(false));
    }
    Note(KeepUp(playSeconds));
}

bool SettingsStore::Persist(bool syncFolder) {
    changed = false;
    lastSaveSucceeded = Write(syncFolder);
    return lastSaveSucceeded;
}

void SettingsStore::Note(std::optional<bool> outcome) {
    if (outcome) lastSaveSucceeded = *outcome;
}

// Writing the value already held changes nothing, so steady play never marks the store.
void SettingsStore::Change(const std::string& key, SettingsData::Value value) {
    if (const SettingsData::Value* held = Find(key); held && *held == value) return;
    data.Set(key, std::move(value));
    changed = true;
    ++valuesRevision;
}

} // namespace engine
