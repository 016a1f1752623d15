#include "platform/gl/GlTextureCache.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : entries) glDeleteTextures(1, &entry.id);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
}

GLuint GlTextureCache::Create(int width, int height, const std::uint8_t* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint GlTextureCache::white() {
    if (!whiteTexture) {
        const std::uint8_t pixel[4] = {255, 255, 255, 255};
        whiteTexture = Create(1, 1, pixel);
    }
    return whiteTexture;
}

GLuint GlTextureCache::Get(const engine::Texture* texture) {
    if (!texture || !texture->hasPixels() || texture->width <= 0) return white();
    Entry& entry = entries[texture];
    if (entry.id && entry.width == texture->width && entry.height == texture->height) return entry.id;
    if (entry.id) glDeleteTextures(1, &entry.id);
    // Engine textures keep the top row first; GL wants the bottom row first.
    size_t rowBytes = static_cast<size_t>(texture->width) * 4;
    std::vector<std::uint8_t> flipped(texture->pixels.size());
    for (int row = 0; row < texture->height; ++row)
        std::copy_n(texture->pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes), rowBytes,
                    flipped.begin() + static_cast<std::ptrdiff_t>((texture->height - 1 - row) * rowBytes));
    entry = {Create(texture->width, texture->height, flipped.data()), texture->width, texture->height};
    return entry.id;
}

} // namespace platform
