/*
 * Makes a uniquely named folder when constructed, deletes it with its contents when destroyed, and
 * reads or writes whole files as raw bytes.
 */
#include "tests/settings/TempFolder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <stdlib.h>

namespace tarvik_test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-settings-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkdtemp fills in the X characters in place, so it needs a writable, null-terminated buffer.
    name.push_back('\0');
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temp folder from " + pattern);
    path = name.data();
}

TempFolder::~TempFolder() {
    // The overload with an error code reports failure through it; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempFolder::ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void TempFolder::WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace tarvik_test
