/*
 * Loads the settings file on construction and writes all values back on each save. A file that
 * cannot be read or parsed is renamed to a numbered name and the store starts empty; if that
 * rename fails, keepBadFile makes every later Write refuse. The text of a good file stays in
 * readText until a save succeeds or KeepCopyAside has stored it.
 */
#include "engine/settings/FileSettingsStore.h"

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"
#include "engine/settings/AtomicFileWriter.h"
#include "engine/settings/SettingsJson.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>

namespace engine {

namespace {

// Empty when the whole file was read into text, otherwise why not. Reading stops one byte past the
// bound, so a huge file costs no more than a small one to reject.
std::string ReadWhole(const std::filesystem::path& file, std::string& text) {
    // The stream is closed on every return path; unique_ptr does not call fclose when the open
    // failed.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!stream) return "cannot open it: " + std::generic_category().message(errno);
    char buffer[4096];
    std::size_t count;
    // The size is tested before each read, so text ends at most one buffer, 4096 bytes, over the
    // bound.
    while (text.size() <= BoundedJson::maxBytes &&
           (count = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0)
        text.append(buffer, count);
    // fread returns 0 at the end of the file and on an error alike; ferror tells the two apart.
    if (std::ferror(stream.get())) return "cannot read it: " + std::generic_category().message(errno);
    if (text.size() > BoundedJson::maxBytes)
        return "larger than the limit of " + std::to_string(BoundedJson::maxBytes) + " bytes";
    return {};
}

} // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path file) : path(std::move(file)) {
    // An exception from Load is handled like an unreadable file instead of leaving the
    // constructor.
    try {
        Load();
    } catch (const std::exception& exception) {
        SetAside(exception.what());
    }
}

void FileSettingsStore::Load() {
    std::error_code ignored;
    // Only a definite not_found counts as a first start. Any other trouble, such as a folder
    // without access rights, goes on to ReadWhole, which supplies the reason.
    if (std::filesystem::status(path, ignored).type() == std::filesystem::file_type::not_found) {
        Log::Info("Settings file " + path.string() + " not found; starting from defaults");
        return;
    }
    std::string text;
    std::string reason = ReadWhole(path, text);
    if (reason.empty()) {
        SettingsJson::ReadResult result = SettingsJson::Read(text);
        if (result.error.empty()) {
            Data() = std::move(result.data);
            // Kept only for a file that parsed; a rejected one is preserved by the rename in
            // SetAside.
            readText = std::move(text);
            return;
        }
        reason = std::move(result.error);
    }
    SetAside(reason);
}

void FileSettingsStore::SetAside(const std::string& reason) {
    Data().Clear();
    std::filesystem::path aside = FreeAsidePath();
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    std::string start = "Settings file " + path.string() + " is unreadable (" + reason + "); ";
    if (!error) {
        Log::Error(start + "moved it to " + aside.string() + " and started from defaults");
        return;
    }
    keepBadFile = true;
    Log::Error(start + "could not move it to " + aside.string() + " (" + error.message() +
               "); started from defaults and will not save over it");
}

// The first unused number, so a later bad file never replaces one set aside before.
std::filesystem::path FileSettingsStore::FreeAsidePath() const {
    // With "settings.json.corrupt-1" present, the result is "settings.json.corrupt-2".
    // symlink_status does not follow links, so a dangling link also counts as taken.
    for (int number = 1;; ++number) {
        std::filesystem::path candidate = path;
        candidate += ".corrupt-" + std::to_string(number);
        std::error_code ignored;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored))) return candidate;
    }
}

std::string FileSettingsStore::KeepCopyAside() {
    // Empty when no good file was loaded, after a successful save and after an earlier copy, so
    // one load yields at most one copy. A failed copy leaves the text in place, and the call can
    // be repeated.
    if (readText.empty()) return {};
    std::filesystem::path aside = FreeAsidePath();
    std::string failure = AtomicFileWriter::Write(aside, readText);
    if (!failure.empty()) {
        Log::Error("Could not keep a copy of settings file " + path.string() + " (" + failure + ")");
        return {};
    }
    readText.clear();
    return aside.string();
}

bool FileSettingsStore::Write(bool syncFolder) {
    if (keepBadFile) {
        Log::Error("Settings file " + path.string() +
                   " was not saved: it holds unreadable settings that could not be moved aside");
        return false;
    }
    std::string failure;
    // A throw while building the text or writing it counts as a failed save, so it is logged and
    // the caller gets false.
    try {
        failure = AtomicFileWriter::Write(path, SettingsJson::Write(Data()), syncFolder);
    } catch (const std::exception& exception) {
        failure = exception.what();
    }
    if (failure.empty()) {
        if (failedSaves > 0)
            Log::Info("Settings file " + path.string() + " saved again after " + std::to_string(failedSaves) +
                      " failed saves");
        failedSaves = 0;
        // The old file has been replaced, so its text is no longer offered as a copy. A failed
        // folder sync reports a failed save even though the rename happened, and then the text
        // stays.
        readText.clear();
        return true;
    }
    // Saves follow every change of progress: one line per run of failures, not one per attempt.
    if (failedSaves++ == 0)
        Log::Error("Could not save settings file " + path.string() + " (" + failure + ")");
    return false;
}

} // namespace engine
