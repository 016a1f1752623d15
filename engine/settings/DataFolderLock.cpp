#include "engine/settings/DataFolderLock.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

} // namespace

DataFolderLock::~DataFolderLock() {
    if (descriptor >= 0) ::close(descriptor);
}

DataFolderLock::Outcome DataFolderLock::Acquire(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // The folder itself, not a file in it: nothing at any name in the folder (a folder, a link, a file
    // of another user) can keep the lock from being taken.
    int error = 0;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        int result;
        do result = ::flock(fd, LOCK_EX | LOCK_NB);
        while (result != 0 && errno == EINTR);
        if (result == 0) {
            if (descriptor >= 0) ::close(descriptor);
            descriptor = fd;
            return Outcome::held;
        }
        error = errno;
        ::close(fd);
    } else {
        error = errno;
    }
    if (error == EWOULDBLOCK) {
        Log::Error("Another game is running on the data folder " + folder.string() +
                   "; exiting without reading or writing it (give another --data-dir)");
        return Outcome::taken;
    }
    // Where the game could save, a second game could too: without the lock, one would undo the other.
    if (::access(folder.c_str(), W_OK) == 0) {
        Log::Error("The data folder " + folder.string() + " cannot be locked (" + ErrnoText(error) +
                   "); exiting without reading or writing it, since a second game could not be kept out "
                   "(give another --data-dir)");
        return Outcome::refused;
    }
    Log::Info("No lock on the data folder " + folder.string() + " (" + ErrnoText(error) + "); playing without one");
    return Outcome::unlocked;
}

} // namespace engine
