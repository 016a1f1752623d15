#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An image by name and size. Pixels are optional: a texture loaded straight to the GPU by a back
// end keeps none here. When present they are RGBA8, width * height * 4 bytes, top row first.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool hasPixels() const { return pixels.size() == static_cast<size_t>(width) * height * 4; }
};

} // namespace engine
