#pragma once

#include "platform/gl/GlApi.h"

namespace engine {
class Material;
}

namespace platform {

// Blending and depth writes as a material asks for them through its ints "_SrcBlend", "_DstBlend"
// and "_ZWrite". The blend ints are factor numbers, the ones material authors use:
//   0 Zero, 1 One, 2 DstColor, 3 SrcColor, 4 OneMinusDstColor, 5 SrcAlpha, 6 OneMinusSrcColor,
//   7 DstAlpha, 8 OneMinusDstAlpha, 9 SrcAlphaSaturate, 10 OneMinusSrcAlpha.
// A property that is not set means opaque drawing (One, Zero) with depth writes on; an unknown
// number reads as One for the source and Zero for the destination.
//
// Alpha always blends as (One, OneMinusSrcAlpha) so the frame stays opaque where the background
// was: read-backs and screenshots would otherwise come out translucent.
struct GlBlendState {
    GLenum source = GL_ONE;
    GLenum destination = GL_ZERO;
    bool depthWrite = true;

    bool blends() const { return !(source == GL_ONE && destination == GL_ZERO); }

    // fallback is what the material gets for blend properties it does not set.
    static GlBlendState Of(const engine::Material& material, const GlBlendState& fallback);
    static GlBlendState Opaque() { return {}; }
    static GlBlendState AlphaBlended() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false}; }
    static GLenum Factor(int value, GLenum unknown);

    void Apply() const;

    bool operator==(const GlBlendState&) const = default;
};

} // namespace platform
