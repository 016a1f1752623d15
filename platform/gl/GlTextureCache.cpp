/*
 * Uploads engine textures to GL on demand and remembers them by the engine texture's address, in
 * one map for flat images and another for cube maps. A lookup returns the stored id while the
 * recorded size still matches; otherwise the old GL texture is deleted and a new one uploaded.
 * Input that can't be used gets a small fixed texture, built on first request. The GL context has
 * to be current for these calls and for the destructor, and an upload leaves its texture bound on
 * the active unit.
 */
#include "platform/gl/GlTextureCache.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : entries) glDeleteTextures(1, &entry.id);
    for (auto& [texture, entry] : cubes) glDeleteTextures(1, &entry.id);
    // GetCube takes the grey cube out of cubes again, so it is deleted here and not twice.
    for (GLuint id : {whiteTexture, flatNormalTexture, greyCube})
        if (id) glDeleteTextures(1, &id);
}

GLuint GlTextureCache::Create(int width, int height, const std::uint8_t* rgba, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // A mipmap filter on a texture without mipmaps would leave it incomplete, so the same flag
    // picks both the mipmap chain and the filter that reads it.
    if (repeat) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

GLuint GlTextureCache::flatNormal() {
    if (!flatNormalTexture) {
        const std::uint8_t pixel[4] = {128, 128, 255, 255};
        flatNormalTexture = Create(1, 1, pixel);
    }
    return flatNormalTexture;
}

GLuint GlTextureCache::GetCube(const engine::Texture* texture) {
    // The six square faces are stacked in one image: 64 wide must be 384 high.
    const bool usable = texture && texture->cube && texture->hasPixels() && texture->width > 0 &&
                        texture->height == texture->width * 6;
    if (!usable) {
        if (!greyCube) {
            const std::uint8_t grey[4 * 6] = {128, 128, 128, 255, 128, 128, 128, 255, 128, 128, 128, 255,
                                              128, 128, 128, 255, 128, 128, 128, 255, 128, 128, 128, 255};
            engine::Texture faces{"grey", 1, 6, std::vector<std::uint8_t>(grey, grey + 24)};
            faces.cube = true;
            greyCube = GetCube(&faces);
            // The entry is keyed by the address of a local, which another texture could have
            // later; greyCube keeps the id.
            cubes.erase(&faces);
        }
        return greyCube;
    }
    Entry& entry = cubes[texture];
    if (entry.id && entry.width == texture->width) return entry.id;
    if (entry.id) glDeleteTextures(1, &entry.id);
    ++uploads;
    glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // At 64 wide a face takes 64 * 64 * 4 = 16384 bytes, so face 2 starts at byte 32768. The rows
    // are not flipped as in Get.
    const size_t faceBytes = static_cast<size_t>(texture->width) * texture->width * 4;
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), 0, GL_RGBA8, texture->width,
                     texture->width, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->pixels.data() + faceBytes * face);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, axis, GL_CLAMP_TO_EDGE);
    entry.width = texture->width;
    entry.height = texture->height;
    return entry.id;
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
    // The size is all that is compared: new pixels at the same size don't cause an upload.
    if (entry.id && entry.width == texture->width && entry.height == texture->height) return entry.id;
    if (entry.id) glDeleteTextures(1, &entry.id);
    ++uploads;
    // Engine textures keep the top row first; GL wants the bottom row first.
    size_t rowBytes = static_cast<size_t>(texture->width) * 4;
    std::vector<std::uint8_t> flipped(texture->pixels.size());
    // Of 4 rows, row 0 lands in row 3 and row 3 in row 0.
    for (int row = 0; row < texture->height; ++row)
        std::copy_n(texture->pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes), rowBytes,
                    flipped.begin() + static_cast<std::ptrdiff_t>((texture->height - 1 - row) * rowBytes));
    entry = {Create(texture->width, texture->height, flipped.data(), texture->repeat), texture->width, texture->height};
    return entry.id;
}

} // namespace platform
