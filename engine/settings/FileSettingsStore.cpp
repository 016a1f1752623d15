#include "engine/settings/FileSettingsStore.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/settings/AtomicFileWriter.h"
#include "engine/settings/SaveTarget.h"
#include "engine/settings/SetAsideCopies.h"
#include "engine/settings/SettingsJson.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>

namespace engine {

namespace {

// Why a save must not be written at all (empty when it may): a file larger than a start reads would
// lose everything at the next start, so the last save stays instead.
std::string Refusal(const SaveTarget& target, std::string_view text) {
    if (!target.refusal.empty()) return target.refusal;
    if (text.size() <= BoundedJson::maxBytes) return {};
    return "it would take " + std::to_string(text.size()) + " bytes, more than the " +
           std::to_string(BoundedJson::maxBytes) + " a start reads; the last save is kept";
}

} // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file) : path(std::move(file)) {
    try {
        // Left by a save cut short; one game per folder, so none of them is being written now.
        AtomicFileWriter::RemoveStaleTemps(path);
        if (const SaveTarget target = SaveTarget::Of(path); target.path != path)
            AtomicFileWriter::RemoveStaleTemps(target.path);
        Load();
    } catch (const std::exception& exception) {
        SetAside(exception.what());
    }
}

void FileSettingsStore::Load() {
    std::string text;
    // Only a regular file is read: a FIFO or device in its place is refused at once, not waited on.
    BoundedFile::Result read = BoundedFile::Read(path, BoundedJson::maxBytes, text);
    if (read.outcome == BoundedFile::Outcome::missing) {
        Log::Info("Settings file " + path.string() + " not found; starting from defaults");
        return;
    }
    std::string reason = std::move(read.reason);
    if (read.outcome == BoundedFile::Outcome::read) {
        SettingsJson::ReadResult result = SettingsJson::Read(text);
        if (result.error.empty()) {
            for (const std::string& warning : result.warnings)
                Log::Error("Settings file " + path.string() + ": " + warning);
            Data() = std::move(result.data);
            readText = std::move(text);
            return;
        }
        reason = std::move(result.error);
    }
    SetAside(reason);
}

void FileSettingsStore::SetAside(const std::string& reason) {
    Data().Clear();
    std::filesystem::path aside = SetAsideCopies::Next(path);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    std::string start = "Settings file " + path.string() + " is unreadable (" + reason + "); ";
    if (!error) {
        Log::Error(start + "moved it to " + aside.string() + " and started from defaults");
        SetAsideCopies::Bound(path, aside);
        return;
    }
    keepBadFile = true;
    Log::Error(start + "could not move it to " + aside.string() + " (" + error.message() +
               "); started from defaults and will not save over it");
}

std::string FileSettingsStore::KeepCopyAside() {
    if (readText.empty()) return {};
    std::filesystem::path aside = SetAsideCopies::Next(path);
    std::string failure = AtomicFileWriter::Write(aside, readText);
    if (!failure.empty()) {
        Log::Error("Could not keep a copy of settings file " + path.string() + " (" + failure + ")");
        return {};
    }
    readText.clear();
    SetAsideCopies::Bound(path, aside);
    return aside.string();
}

FileSettingsStore::~FileSettingsStore() = default; // the writer finishes what it was given

bool FileSettingsStore::Write(bool syncFolder) {
    if (!Hand(syncFolder)) return false;
    writer->Wait();
    return Report().value_or(false);
}

std::optional<bool> FileSettingsStore::WriteSoon(bool syncFolder) {
    // Without a writer thread the file is written in the frame: a save asked for inside it waits
    // for the frame's end, so the frame serialises the values once whoever asked.
    if (!SettingsWriter::Threads()) {
        deferred = true;
        deferredSync = deferredSync || syncFolder;
        return std::nullopt;
    }
    if (!Hand(syncFolder)) return false;
    return Report();
}

bool FileSettingsStore::Hand(bool syncFolder) {
    syncFolder = syncFolder || deferredSync;
    deferred = deferredSync = false;
    if (keepBadFile) {
        if (failedSaves++ == 0)
            Log::Error("Settings file " + path.string() +
                       " was not saved: it holds unreadable settings that could not be moved aside");
        return false;
    }
    std::string text;
    try {
        text = SettingsJson::Write(Data());
    } catch (const std::exception& exception) {
        if (failedSaves++ == 0)
            Log::Error("Could not save settings file " + path.string() + " (" + exception.what() + ")");
        return false;
    }
    if (!writer)
        writer = std::make_unique<SettingsWriter>([file = path](std::string_view bytes, bool sync) {
            try {
                // Where the save goes (through a link, or refused) is decided as it is written.
                const SaveTarget target = SaveTarget::Of(file);
                if (std::string refused = Refusal(target, bytes); !refused.empty()) return refused;
                return AtomicFileWriter::Write(target.path, bytes, sync);
            } catch (const std::exception& exception) {
                return std::string(exception.what());
            }
        });
    writer->Request(std::move(text), syncFolder);
    return true;
}

std::optional<bool> FileSettingsStore::KeepUp(double playSeconds) {
    if (deferred && !Hand(deferredSync)) return false;
    if (!writer) return std::nullopt;
    writer->KeepUp(playSeconds);
    return Report();
}

// The writes' outcomes reach the log from here, the game's thread.
std::optional<bool> FileSettingsStore::Report() {
    std::optional<bool> last;
    for (const std::string& failure : writer->TakeOutcomes()) {
        last = failure.empty();
        if (failure.empty()) {
            if (failedSaves > 0)
                Log::Info("Settings file " + path.string() + " saved again after " + std::to_string(failedSaves) +
                          " failed saves");
            failedSaves = 0;
            readText.clear();
            continue;
        }
        // Saves follow every change of progress: one line per run of failures, not one per attempt.
        if (failedSaves++ == 0)
            Log::Error("Could not save settings file " + path.string() + " (" + failure + ")");
    }
    return last;
}

} // namespace engine
