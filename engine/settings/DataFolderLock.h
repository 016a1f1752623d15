#pragma once

#include <filesystem>

namespace engine {

// One game per data folder: an advisory lock on the folder itself, held for as long as this object
// lives and released by the system when the process dies however it dies. A second game on the same
// folder would otherwise overwrite the first one's progress with its own at exit.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Outcome {
        held,     // this process now holds the folder
        taken,    // another process holds it
        refused,  // the folder is writable but cannot be locked (a file system without locks): no play
        unlocked, // the folder can neither be locked nor written (a file in the way): play goes on and
                  // the saves report their own failure
    };
    // Whether the game may go on to read and write the folder.
    static bool MayPlay(Outcome outcome) { return outcome == Outcome::held || outcome == Outcome::unlocked; }
    // Creates the folder when missing. Logs a line unless held.
    Outcome Acquire(const std::filesystem::path& folder);

private:
    int descriptor = -1;
};

} // namespace engine
