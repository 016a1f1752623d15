#pragma once

#include "engine/core/BoundedJson.h"

#include <cstdint>
#include <filesystem>

namespace engine {

// The copies of bad settings kept beside the file as "<name>.corrupt-<N>", bounded: every start with a
// bad value adds one, so only the newest few stay, and a copy larger than a file the game would read
// is cut to that size (its beginning tells what went wrong; the rest only fills the disk).
class SetAsideCopies {
public:
    static constexpr int kept = 5;
    static constexpr std::uintmax_t maxBytes = BoundedJson::maxBytes;

    // One past the highest number in use, so a new copy never replaces an old one and sorts after them.
    static std::filesystem::path Next(const std::filesystem::path& file);
    // Cuts `copy` to maxBytes when it is a larger regular file of one name, then removes the oldest
    // copies beyond `kept` (a link among them itself, never what it points to; a folder is left alone).
    static void Bound(const std::filesystem::path& file, const std::filesystem::path& copy);
};

} // namespace engine
