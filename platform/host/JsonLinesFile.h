#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace platform {

// A file of one JSON object per line, each line written through as it comes so a run that ends
// abruptly keeps everything up to its last message. Every write is checked: a full or failing disk
// logs one error per run of failed lines, and writtenAll() turns false for the exit status.
class JsonLinesFile {
public:
    JsonLinesFile() = default;
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // False (logged) when the file cannot be created; writes are then dropped.
    bool Open(const std::filesystem::path& file);
    bool isOpen() const { return descriptor >= 0; }
    void Write(const nlohmann::ordered_json& line);
    // False once the file could not be created or a line could not be written.
    bool writtenAll() const { return !failed; }

private:
    int descriptor = -1;
    std::filesystem::path path;
    bool failed = false;
    long failedInARow = 0;
};

} // namespace platform
