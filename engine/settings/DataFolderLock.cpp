#include "engine/settings/DataFolderLock.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataFolderLock::~DataFolderLock() {
    if (descriptor >= 0) ::close(descriptor);
}

DataFolderLock::Outcome DataFolderLock::Acquire(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / fileName;
    // O_NOFOLLOW: a link planted under the name is not a way to create or lock another file.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Log::Info("No lock on the data folder " + folder.string() + " (" +
                  std::error_code(errno, std::generic_category()).message() + "); playing without one");
        return Outcome::unlocked;
    }
    int result;
    do result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        if (descriptor >= 0) ::close(descriptor);
        descriptor = fd;
        return Outcome::held;
    }
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        Log::Error("Another game is running on the data folder " + folder.string() +
                   "; exiting without reading or writing it (give another --data-dir)");
        return Outcome::taken;
    }
    Log::Info("No lock on the data folder " + folder.string() + " (" +
              std::error_code(error, std::generic_category()).message() + "); playing without one");
    return Outcome::unlocked;
}

} // namespace engine
