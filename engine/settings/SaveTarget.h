#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Where a save of the settings file goes. A link at its name stays a link: the save replaces the file
// it points to when that is a regular file and both the link and that file belong to whoever runs the
// game (a save kept in a synced folder through a link of one's own). Any other link is refused, never
// written through: one planted by someone else would carry the game's writes into a file of their
// choosing; nor is it replaced by a file of its own, which would silently cut it off from its target.
class SaveTarget {
public:
    std::filesystem::path path;
    std::string refusal; // empty when the save may replace `path`

    static SaveTarget Of(const std::filesystem::path& file);
};

} // namespace engine
