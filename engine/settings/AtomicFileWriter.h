#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file so that a crash or power cut at any moment leaves either the old content or the new
// one whole: write a temp file beside it, sync it, rename it over the target, and sync the folder,
// which makes the rename itself last now rather than with the file system's next commit.
class AtomicFileWriter {
public:
    // Creates missing folders. Returns an empty string when written, otherwise the reason it was not;
    // the temp file is removed on failure and the target is untouched unless only the last folder
    // sync failed.
    static std::string Write(const std::filesystem::path& target, std::string_view bytes, bool syncFolder = true);

    static std::filesystem::path TempPath(const std::filesystem::path& target);
};

} // namespace engine
