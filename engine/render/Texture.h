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
    // Tiles instead of stretching its edge pixels (and is filtered with mipmaps so tiling stays calm).
    bool repeat = false;
    // Six square faces stacked top to bottom (+x, -x, +y, -y, +z, -z): a cube map, height == 6 * width.
    bool cube = false;

    bool hasPixels() const { return pixels.size() == static_cast<size_t>(width) * height * 4; }
};

} // namespace engine
