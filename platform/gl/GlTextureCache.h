#pragma once

#include "platform/gl/GlApi.h"

#include <cstdint>
#include <unordered_map>

namespace engine {
struct Texture;
}

namespace platform {

// GL textures for engine textures that carry pixels, uploaded on first use (and again if the size
// changed); textures without pixels, and null, draw as plain white so tints still show.
// Rows are uploaded bottom row first, so texture coordinate (0, 0) is the image's bottom left, as
// sprite rectangles count it.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    GLuint Get(const engine::Texture* texture);
    GLuint white();
    // A cube-map texture (Texture::cube) as a GL cube map; a grey one for null or a texture that is not.
    GLuint GetCube(const engine::Texture* texture);
    // A flat tangent-space normal map, for normal-mapped materials without their map.
    GLuint flatNormal();

    // A new RGBA8 texture from rows given bottom first; linear filtering, clamped edges.
    static GLuint Create(int width, int height, const std::uint8_t* rgba, bool repeat = false);
    // Textures and cube maps uploaded so far (the fixed white and flat ones aside).
    int uploadCount() const { return uploads; }

private:
    struct Entry {
        GLuint id = 0;
        int width = 0;
        int height = 0;
    };
    std::unordered_map<const engine::Texture*, Entry> entries;
    std::unordered_map<const engine::Texture*, Entry> cubes;
    GLuint whiteTexture = 0;
    GLuint flatNormalTexture = 0;
    GLuint greyCube = 0;
    int uploads = 0;
};

} // namespace platform
