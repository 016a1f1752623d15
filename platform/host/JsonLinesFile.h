#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace platform {

// A file of one JSON object per line, each line flushed as it is written so a
// run that ends abruptly keeps everything up to its last message.
class JsonLinesFile {
public:
    // False (logged) when the file cannot be created; writes are then dropped.
    bool Open(const std::filesystem::path& file);
    bool isOpen() const { return out.is_open(); }
    void Write(const nlohmann::ordered_json& line);

private:
    std::ofstream out;
};

} // namespace platform
