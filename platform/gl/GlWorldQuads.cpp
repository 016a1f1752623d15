/*
 * Turns sprites, 3D text and particles into world-space quads. Each method picks a colour and a
 * texture or glyph atlas, works out its corners in world units and adds them to the shared batch.
 * None of them opens or closes that batch or sets a projection, so the caller has to do so around
 * the calls.
 */
#include "platform/gl/GlWorldQuads.h"

#include "engine/core/Entity.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "platform/gl/GlGlyphAtlasCache.h"
#include "platform/gl/GlQuadBatch.h"
#include "platform/gl/GlTextureCache.h"

#include <utility>

namespace platform {

void GlWorldQuads::Sprite(const engine::SpriteRenderer& sprite) {
    const engine::Material* material = sprite.sharedMaterial().get();
    engine::Color color = sprite.color * (material ? material->color() : engine::Color(1.0f));
    const engine::Texture* texture = sprite.sprite.texture;
    // The sprite's own texture wins; the material's is only a fallback.
    if (!texture && material) texture = material->GetTexture("_MainTex");
    engine::Vector2 uvMin(0.0f), uvMax(1.0f);
    if (texture && texture->width > 0 && texture->height > 0 && sprite.sprite.rect.width > 0.0f) {
        engine::Vector2 size(static_cast<float>(texture->width), static_cast<float>(texture->height));
        uvMin = sprite.sprite.rect.min() / size;
        uvMax = sprite.sprite.rect.max() / size;
    }
    // Flipping swaps texture coordinates and leaves the corners alone, so the quad keeps its place
    // and winding.
    if (sprite.flipX) std::swap(uvMin.x, uvMax.x);
    if (sprite.flipY) std::swap(uvMin.y, uvMax.y);
    const engine::Matrix4& placement = sprite.transform().localToWorldMatrix();
    // The quad is centred on the entity's origin: size 2 by 1 spans -1 to 1 and -0.5 to 0.5.
    engine::Vector2 half = sprite.size * 0.5f;
    auto corner = [&](float u, float v) {
        engine::Vector4 local(glm::mix(-half.x, half.x, u), glm::mix(-half.y, half.y, v), 0.0f, 1.0f);
        return GlQuadBatch::Vertex{engine::Vector3(placement * local), color,
                                   glm::mix(uvMin, uvMax, engine::Vector2(u, v))};
    };
    batch.SetTexture(textures.Get(texture));
    batch.AddQuad(corner(0, 0), corner(0, 1), corner(1, 1), corner(1, 0));
}

void GlWorldQuads::Text(const engine::TextMesh& text) {
    GlGlyphAtlas* atlas = atlases.Get(text.fontSize, text.fontStyle);
    if (!atlas || text.text.empty()) return;
    GlTextLayout::Block block;
    block.text = text.text;
    block.anchor = text.anchor;
    block.alignment = text.alignment;
    block.lineSpacing = text.lineSpacing;
    // Glyph sizes come in atlas pixels; this turns them into world units before the entity's
    // matrix applies.
    block.scale = text.worldUnitsPerPixel();
    block.color = text.color;
    layout.Emit(*atlas, block, text.transform().localToWorldMatrix(), batch);
}

void GlWorldQuads::Particles(const engine::ParticleSystem& system, const engine::Vector3& cameraRight,
                             const engine::Vector3& cameraUp) {
    const engine::Material* material = system.material.get();
    engine::Color tint = material ? material->color() : engine::Color(1.0f);
    batch.SetTexture(textures.Get(material ? material->GetTexture("_MainTex") : nullptr));
    for (const engine::Particle& particle : system.particles()) {
        engine::Color color = particle.color * tint;
        // With 1 second left of 4 the alpha drops to a quarter; a zero lifetime skips both the
        // division and the fade.
        if (particle.startLifetime > 0.0f) color.a *= glm::clamp(particle.remainingLifetime / particle.startLifetime, 0.0f, 1.0f);
        // Half extents, since the corners step from -1 to 1; the camera vectors are taken to be
        // unit length.
        engine::Vector3 right = cameraRight * (particle.size * 0.5f), up = cameraUp * (particle.size * 0.5f);
        auto corner = [&](float x, float y, float u, float v) {
            return GlQuadBatch::Vertex{particle.position + right * x + up * y, color, {u, v}};
        };
        batch.AddQuad(corner(-1, -1, 0, 0), corner(-1, 1, 0, 1), corner(1, 1, 1, 1), corner(1, -1, 1, 0));
    }
}

} // namespace platform
