#pragma once

#include "engine/settings/SettingsData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class World;

// Persistent ints and strings by key. Reads and writes touch memory only; Save() writes them to the
// back end's storage. A value of the other type than asked for reads as the default.
// A write that changes a value marks the store changed; the world saves a changed store once at the
// end of its frame, so progress reaches the disk as it happens without a write per SetInt.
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
    // The stored value whatever its type; null when the key is missing.
    const SettingsData::Value* Find(const std::string& key) const;
    const SettingsData::Map& Entries() const { return data.Entries(); }

    // Values read under a key that were neither an int nor a string; ForgetUnusable drops them
    // (they are not written back) once the caller has dealt with them.
    const std::vector<SettingsData::Unusable>& UnusableValues() const { return data.UnusableValues(); }
    void ForgetUnusable();

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every value to storage, durably, and waits until it is done (pause, exit); false (and an
    // error logged) when that failed. The values in memory are kept either way.
    bool Save();
    // As Save, for game code inside a frame: a back end that writes on a thread of its own takes the
    // values and returns without waiting for the disk.
    void SaveSoon();
    // The frame's save: saves, without waiting where the back end can, only when a value changed
    // since the last save. A failed save is not retried until a value changes again, so a full disk
    // costs one attempt per change, not one per frame. playSeconds (the world's unscaled clock) is
    // when the frame ends; the back end may wait here to keep its storage from falling far behind.
    void SaveIfChanged(double playSeconds = 0.0);
    bool Changed() const { return changed; }
    // Moves on with every change of a value (and every other way the values can be reached for
    // writing): while it stays the same, so do all the values.
    uint64_t revision() const { return valuesRevision; }
    // False once a save failed, until one succeeds.
    bool LastSaveSucceeded() const { return lastSaveSucceeded; }

    // Keeps a copy of the stored values as they were read, before a caller repairs values it cannot
    // use; returns where the copy went for the log line (empty: nowhere, e.g. nothing was read).
    virtual std::string KeepCopyAside() { return {}; }

protected:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;

    // The back end's write of every value; false (and an error logged) when it failed.
    // syncFolder: the new file's name is made to last at once too, not with the next commit.
    virtual bool Write(bool syncFolder) = 0;
    // The same without waiting for the storage where the back end can; the outcome of the writes
    // known so far, or none yet.
    virtual std::optional<bool> WriteSoon(bool syncFolder) { return Write(syncFolder); }
    // Called at the end of every frame; the outcome of writes that ended since, if any.
    virtual std::optional<bool> KeepUp(double /*playSeconds*/) { return std::nullopt; }

    SettingsData& Data() {
        ++valuesRevision;
        return data;
    }
    const SettingsData& Data() const { return data; }

private:
    void Change(const std::string& key, SettingsData::Value value);
    bool Persist(bool syncFolder);
    void Note(std::optional<bool> outcome);

    SettingsData data;
    bool changed = false;
    uint64_t valuesRevision = 0;
    bool lastSaveSucceeded = true;
};

} // namespace engine
