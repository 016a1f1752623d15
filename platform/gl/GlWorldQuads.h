#pragma once

#include "engine/math/MathTypes.h"
#include "platform/gl/GlTextLayout.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
} // namespace engine

namespace platform {

class GlGlyphAtlasCache;
class GlQuadBatch;
class GlTextureCache;

// The world's flat things as quads into the batch: sprites in their entity's xy plane, 3D text
// glyphs, and particles as billboards facing the camera (faded by remaining over start lifetime).
class GlWorldQuads {
public:
    GlWorldQuads(GlQuadBatch& batch, GlTextureCache& textures, GlGlyphAtlasCache& atlases)
        : batch(batch), textures(textures), atlases(atlases) {}

    void Sprite(const engine::SpriteRenderer& sprite);
    void Text(const engine::TextMesh& text);
    void Particles(const engine::ParticleSystem& system, const engine::Vector3& cameraRight,
                   const engine::Vector3& cameraUp);

private:
    GlQuadBatch& batch;
    GlTextureCache& textures;
    GlGlyphAtlasCache& atlases;
    GlTextLayout layout;
};

} // namespace platform
