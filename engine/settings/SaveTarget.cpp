/*
 * Settles which path a save replaces by looking at the name itself first and, only when that is a
 * link, at the file it finally leads to.
 */
#include "engine/settings/SaveTarget.h"

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

SaveTarget SaveTarget::Of(const std::filesystem::path& file) {
    struct stat link {};
    // A failed lstat, as for a file not made yet, counts as no link, so a first save goes ahead.
    if (::lstat(file.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return {file, {}};
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(file, error);
    if (error) return {file, "it is a link to a file that does not exist; the link is left as it is"};
    struct stat held {};
    if (::stat(target.c_str(), &held) != 0 || !S_ISREG(held.st_mode))
        return {file, "it is a link to " + target.string() + ", which is not a regular file"};
    if (link.st_uid != ::geteuid() || held.st_uid != ::geteuid())
        return {file, "it is a link to " + target.string() + ", and the link or the file belongs to another user"};
    return {target, {}};
}

} // namespace engine
