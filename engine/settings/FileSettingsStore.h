#pragma once

#include "engine/settings/SettingsStore.h"
#include "engine/settings/SettingsWriter.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Settings kept in one JSON file, read when the store is made and replaced atomically by Save().
// A file that cannot be read back is moved aside to "<name>.corrupt-<N>" and play starts from
// defaults: a bad file never crashes the game and is never silently overwritten. A file over
// BoundedJson::maxBytes counts as unreadable, so a save that would be larger is refused and the last
// one kept; at most SetAsideCopies::kept copies stay aside. A link at the file's name is saved
// through or refused, as SaveTarget says. The frame's saves are written on a SettingsWriter's
// thread; Save waits for it.
class FileSettingsStore : public SettingsStore {
public:
    explicit FileSettingsStore(std::filesystem::path file);
    ~FileSettingsStore() override;

    const std::filesystem::path& Path() const { return path; }
    // Writes the file as it was read to the next "<name>.corrupt-<N>"; only before the first save.
    std::string KeepCopyAside() override;

protected:
    bool Write(bool syncFolder) override;
    std::optional<bool> WriteSoon(bool syncFolder) override;
    std::optional<bool> KeepUp(double playSeconds) override;

private:
    // Hands the values to the writer; false (logged) when there was nothing it could write.
    bool Hand(bool syncFolder);
    std::optional<bool> Report();
    void Load();
    void SetAside(const std::string& reason);

    std::filesystem::path path;
    // Set when a bad file could not be moved aside: saving would destroy it, so Save refuses.
    bool keepBadFile = false;
    int failedSaves = 0;  // in a row
    std::string readText; // the file as read, until the first save replaces it
    std::unique_ptr<SettingsWriter> writer; // made by the first save
    // Without a writer thread: a save asked for in the frame, written at its end (KeepUp).
    bool deferred = false;
    bool deferredSync = false;
};

} // namespace engine
