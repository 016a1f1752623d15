/*
 * Names, trims and prunes the copies of a bad file by scanning its folder on every call, so the
 * names on disk are the only state. Next picks a free name but creates nothing there. Bound
 * expects the copy to be in place already and scans again, so the new copy counts towards the
 * number kept.
 */
#include "engine/settings/SetAsideCopies.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string Prefix(const std::filesystem::path& file) { return file.filename().string() + ".corrupt-"; }

// The copies beside `file` by number; folders are not counted, as they are never removed.
std::vector<std::pair<unsigned long long, std::filesystem::path>> Copies(const std::filesystem::path& file) {
    std::vector<std::pair<unsigned long long, std::filesystem::path>> copies;
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    const std::string prefix = Prefix(file);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return copies;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        unsigned long long number = 0;
        const char* end = name.data() + name.size();
        auto [stop, failed] = std::from_chars(name.data() + prefix.size(), end, number);
        // The whole rest of the name must be a number: "corrupt-12" counts, but "corrupt-12.bak"
        // stops early and a number too large for the type fails, so neither is numbered or
        // removed.
        if (failed != std::errc() || stop != end) continue;
        std::error_code ignored;
        if (std::filesystem::symlink_status(entry.path(), ignored).type() == std::filesystem::file_type::directory)
            continue;
        copies.emplace_back(number, entry.path());
    }
    // Sorted by number, not by name, so 10 comes after 9 and the newest copy is last.
    std::sort(copies.begin(), copies.end());
    return copies;
}

// A pipe with no reader fails to open instead of blocking, and the checks use the open descriptor,
// so the file checked is the one cut.
void Cut(const std::filesystem::path& copy) {
    // Never through a link, and never a file that has another name as well.
    const int descriptor = ::open(copy.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
        static_cast<std::uintmax_t>(info.st_size) > SetAsideCopies::maxBytes &&
        ::ftruncate(descriptor, static_cast<off_t>(SetAsideCopies::maxBytes)) == 0)
        Log::Info("Cut " + copy.string() + " from " + std::to_string(info.st_size) + " bytes to its first " +
                  std::to_string(SetAsideCopies::maxBytes));
    ::close(descriptor);
}

} // namespace

std::filesystem::path SetAsideCopies::Next(const std::filesystem::path& file) {
    const auto copies = Copies(file);
    unsigned long long number = copies.empty() ? 1 : copies.back().first + 1;
    std::filesystem::path candidate;
    for (;; ++number) { // a folder of that name is not counted, so step past it
        candidate = file;
        candidate += ".corrupt-" + std::to_string(number);
        std::error_code ignored;
        // The link itself is looked at, so one whose target is gone still counts as taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored))) return candidate;
    }
}

void SetAsideCopies::Bound(const std::filesystem::path& file, const std::filesystem::path& copy) {
    Cut(copy);
    const auto copies = Copies(file);
    // With 7 copies and 5 kept, i stops at 2 and the two lowest numbers go. Adding to i rather
    // than subtracting from the unsigned size avoids a wrap when there are fewer than 5.
    for (std::size_t i = 0; i + kept < copies.size(); ++i) {
        std::error_code error;
        if (std::filesystem::remove(copies[i].second, error))
            Log::Info("Removed " + copies[i].second.string() + ", an older copy of bad settings (the last " +
                      std::to_string(kept) + " are kept)");
    }
}

} // namespace engine
