#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes RGBA8 pixels, top row first, as a PNG file; false (logged) when it cannot.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

} // namespace platform
