#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Host answers to deliver by hand, read from a file of lines `SECONDS JSON-TEXT`
// (game time, then the text exactly as the host would send it). Empty lines and
// lines starting with '#' are skipped; a line without a usable time is logged
// and skipped. The text itself is not checked: trying bad answers is the point.
class HostInjections {
public:
    struct Line {
        double seconds = 0.0;
        std::string text;
    };

    // Answers are at most 4 KiB each; a file of hand-written lines beyond this is a mistake.
    static constexpr std::size_t maxFileBytes = 1024 * 1024;

    // False (logged) when the file cannot be read: missing, not a regular file, over maxFileBytes.
    bool Load(const std::filesystem::path& file);
    // Reads the lines of `content`; `source` names them in error messages.
    void Parse(const std::string& content, const std::string& source);

    // The lines due by this game time, in time order (then file order), each once.
    template <class Deliver>
    void DeliverDue(double gameTime, Deliver&& deliver) {
        while (next < lines.size() && lines[next].seconds <= gameTime) deliver(lines[next++].text);
    }
    const std::vector<Line>& Lines() const { return lines; }

private:
    std::vector<Line> lines;
    std::size_t next = 0;
};

} // namespace platform
