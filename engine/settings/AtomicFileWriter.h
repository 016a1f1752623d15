#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file so that a crash or power cut at any moment leaves either the old content or the new
// one whole: write a temp file beside it, sync it, rename it over the target, and sync the folder,
// which makes the rename itself last now rather than with the file system's next commit. The temp
// file is created new under a name of its own ("<name>.tmp-<pid>-..."), never through a link.
class AtomicFileWriter {
public:
    // Creates missing folders. Returns an empty string when written, otherwise the reason it was not;
    // the temp file is removed on failure and the target is untouched unless only the last folder
    // sync failed.
    static std::string Write(const std::filesystem::path& target, std::string_view bytes, bool syncFolder = true);

    // Removes temp files a killed writer left beside target (links themselves, not their targets);
    // only safe while no other process writes target.
    static void RemoveStaleTemps(const std::filesystem::path& target);
    // Whether a file name in target's folder is one of its temp files.
    static bool IsTempOf(const std::filesystem::path& target, const std::string& name);
};

} // namespace engine
