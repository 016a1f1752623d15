#pragma once

#include <filesystem>

namespace engine {

// One game per data folder: an advisory lock on a file in the folder, held for as long as this
// object lives and released by the system when the process dies however it dies. A second game on
// the same folder would otherwise overwrite the first one's progress with its own at exit.
class DataFolderLock {
public:
    static constexpr const char* fileName = "tarvik.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Outcome {
        held,     // this process now holds the folder
        taken,    // another process holds it
        unlocked, // no lock file could be made (a read-only folder, a file in the way): play goes on
    };
    // Creates the folder when missing. Logs a line unless held.
    Outcome Acquire(const std::filesystem::path& folder);

private:
    int descriptor = -1;
};

} // namespace engine
