/*
 * Turns a material's blend numbers into GL state: Of starts from a fallback and replaces what the
 * material sets, and Apply makes the result current.
 */
#include "platform/gl/GlBlendState.h"

#include "engine/render/Material.h"

#include <array>

namespace platform {

GLenum GlBlendState::Factor(int value, GLenum unknown) {
    // The position in this table is the number a material stores, so the order must not change: 5
    // picks GL_SRC_ALPHA and 10 picks GL_ONE_MINUS_SRC_ALPHA.
    static constexpr std::array<GLenum, 11> factors = {
        GL_ZERO,      GL_ONE,           GL_DST_COLOR,           GL_SRC_COLOR,
        GL_ONE_MINUS_DST_COLOR,         GL_SRC_ALPHA,           GL_ONE_MINUS_SRC_COLOR,
        GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA,
    };
    if (value < 0 || value >= static_cast<int>(factors.size())) return unknown;
    return factors[static_cast<size_t>(value)];
}

GlBlendState GlBlendState::Of(const engine::Material& material, const GlBlendState& fallback) {
    // Each property falls back on its own: a material that sets only "_ZWrite" to 0 keeps the
    // fallback's two factors.
    GlBlendState state = fallback;
    if (material.HasProperty("_SrcBlend")) state.source = Factor(material.GetInt("_SrcBlend"), GL_ONE);
    if (material.HasProperty("_DstBlend")) state.destination = Factor(material.GetInt("_DstBlend"), GL_ZERO);
    if (material.HasProperty("_ZWrite")) state.depthWrite = material.GetInt("_ZWrite") != 0;
    return state;
}

void GlBlendState::Apply() const {
    if (blends()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(source, destination, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // Set in both branches, so an earlier draw's mask does not carry over.
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
}

} // namespace platform
