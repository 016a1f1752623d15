#include "platform/gl/PngWriter.h"

#include "engine/core/Log.h"

// The platform library does not link libstb, so the writer is compiled here, kept file-local.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace platform {

bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        engine::Log::Error("No PNG written to " + path + ": the image size does not match its pixels");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        engine::Log::Error("The PNG file " + path + " could not be written");
        return false;
    }
    return true;
}

} // namespace platform
