#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads a file that comes from outside the program within a fixed size. Only a regular file is
// read: a FIFO, a device or a folder is refused at once (the open never waits for a writer), and
// reading stops one byte past the limit, so /dev/zero or a huge file costs no more than a small one.
class BoundedFile {
public:
    enum class Outcome { read, missing, refused };

    struct Result {
        Outcome outcome = Outcome::read;
        std::string reason; // why not read, for a log line ("not a regular file (a FIFO)")
    };

    // The whole file into text (replaced), or a reason. A file larger than maxBytes is refused.
    static Result Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& text);
};

} // namespace engine
