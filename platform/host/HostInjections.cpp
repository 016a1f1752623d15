/*
 * Turns a text file of timed answers into a list sorted by time. Load reads the whole file under a
 * size limit and hands it to Parse, which splits off each line's time and keeps the rest as the
 * answer. DeliverDue in the header then walks that list with a cursor, so it relies on the order
 * made here.
 */
#include "platform/host/HostInjections.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform {

bool HostInjections::Load(const std::filesystem::path& file) {
    std::string content;
    const engine::BoundedFile::Result read = engine::BoundedFile::Read(file, maxFileBytes, content);
    if (read.outcome != engine::BoundedFile::Outcome::read) {
        engine::Log::Error("Cannot read the host answers in " + file.string() + ": " + read.reason);
        return false;
    }
    Parse(content, file.string());
    return true;
}

void HostInjections::Parse(const std::string& content, const std::string& source) {
    std::istringstream in(content);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const std::size_t gap = line.find_first_of(" \t", start);
        // For `2.5 {"type":7}` the time text is `2.5` and the answer starts at the brace; spaces
        // inside the answer are kept.
        const std::string timeText = line.substr(start, gap == std::string::npos ? std::string::npos : gap - start);
        const std::size_t textStart = gap == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", gap);
        char* end = nullptr;
        const double seconds = std::strtod(timeText.c_str(), &end);
        const std::string where = source + ":" + std::to_string(number) + ": ";
        // The end check refuses `2.5s`; strtod also accepts `nan` and `inf`, hence the finite
        // test.
        if (end == timeText.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0) {
            engine::Log::Error(where + "expected SECONDS JSON-TEXT, the time \"" + timeText + "\" is not a number of seconds");
            continue;
        }
        if (textStart == std::string::npos) {
            engine::Log::Error(where + "no answer text after the time");
            continue;
        }
        lines.push_back({seconds, line.substr(textStart)});
    }
    // DeliverDue stops at the first line not yet due, so an unsorted list would hold back earlier
    // answers.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.seconds < b.seconds; });
}

} // namespace platform
