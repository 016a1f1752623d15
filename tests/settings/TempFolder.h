#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvik_test {

// A fresh folder under the system temp folder, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

    static std::string ReadBytes(const std::filesystem::path& file);
    static void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

private:
    std::filesystem::path path;
};

} // namespace tarvik_test
