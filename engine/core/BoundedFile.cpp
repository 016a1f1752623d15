/*
 * Opens a path once, checks through that descriptor that it is a regular file within the limit,
 * then reads it in chunks while counting the bytes again. Failures come back as an outcome with a
 * reason, and the caller's text is then empty.
 */
#include "engine/core/BoundedFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Closes the file on every return path of Read. Copying is deleted because two owners would close
// the same descriptor twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

} // namespace

BoundedFile::Result BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& text) {
    text.clear();
    // Non-blocking, so a FIFO with no writer opens at once and is then refused below.
    Descriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (in.fd < 0) {
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        // ENOTDIR means a parent in the path is not a folder, so the file can't exist and counts
        // as missing.
        if (error == ENOENT || error == ENOTDIR) return {Outcome::missing, "not found"};
        return {Outcome::refused, "cannot open it: " + ErrnoText(error)};
    }
    struct stat info = {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(in.fd, &info) != 0) return {Outcome::refused, "cannot look at it: " + ErrnoText(errno)};
    if (!S_ISREG(info.st_mode)) return {Outcome::refused, std::string("not a regular file (") + KindOf(info.st_mode) + ")"};
    const std::string tooLarge = "larger than the limit of " + std::to_string(maxBytes) + " bytes";
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) return {Outcome::refused, tooLarge};
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(in.fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            text.clear();
            return {Outcome::refused, "cannot read it: " + ErrnoText(errno)};
        }
        // Only a read of 0 ends the loop, since a short read is not yet the end. A file of exactly
        // maxBytes is accepted.
        if (count == 0) break;
        // The file may have grown since it was looked at.
        if (text.size() + static_cast<std::size_t>(count) > maxBytes) {
            text.clear();
            text.shrink_to_fit();
            return {Outcome::refused, tooLarge};
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return {};
}

} // namespace engine
