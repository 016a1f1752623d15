/*
 * Finds the gradient material on a camera's entity and paints it as one full-screen triangle. Init
 * must build the program and the vertex array before anything is drawn. DrawBehind and DrawOverlay
 * differ only in the depth test and blending they ask of Fill, which sets the GL state, uploads
 * both colours and draws.
 */
#include "platform/gl/GlBackground.h"

#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "platform/gl/GlShaderSources.h"

#include <vector>

namespace platform {

GlBackground::~GlBackground() {
    // Needs the GL context still current. The zero check skips the call when Init never ran.
    if (vao) glDeleteVertexArrays(1, &vao);
}

bool GlBackground::Init(std::string_view versionLine) {
    glGenVertexArrays(1, &vao);
    return program.Build("Background gradient",
                         GlShaderSources::Assemble(versionLine, {}, GlShaderSources::GradientVertex()),
                         GlShaderSources::Assemble(versionLine, {}, GlShaderSources::GradientFragment()));
}

const engine::Material* GlBackground::GradientOf(const engine::Camera& camera) {
    for (const auto& component : camera.entity().Components()) {
        const auto* renderer = dynamic_cast<const engine::Renderer*>(component.get());
        // Disabled renderers are passed over, so switching one off lets a later gradient on the
        // same entity take its place. The first match wins.
        if (!renderer || !renderer->enabled()) continue;
        const engine::Material* material = renderer->sharedMaterial().get();
        if (material && IsGradient(*material)) return material;
    }
    return nullptr;
}

bool GlBackground::IsGradient(const engine::Material& material) {
    return material.HasProperty("_ColorTop") && material.HasProperty("_ColorBot");
}

void GlBackground::DrawOverlay(const engine::Material& gradient) {
    Fill(gradient, false, true);
    glDisable(GL_BLEND);
}

void GlBackground::DrawBehind(const engine::Material& gradient) {
    const bool seeThrough = gradient.GetColor("_ColorTop").a < 1.0f || gradient.GetColor("_ColorBot").a < 1.0f;
    Fill(gradient, true, seeThrough);
}

void GlBackground::Fill(const engine::Material& gradient, bool depthTested, bool blended) {
    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
        // Less-or-equal matters: a triangle at the far plane has depth 1, the same as a depth
        // buffer cleared to 1, and a strict less would reject it everywhere.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (blended) {
        glEnable(GL_BLEND);
        // Colour mixes by the source alpha, while alpha uses One and OneMinusSrcAlpha, so a frame
        // that was opaque keeps alpha 1: 0.5 + 1 * (1 - 0.5) = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    // Culling and depth writes stay off after the draw. Whoever draws next must set its own state,
    // and a depth clear has no effect until the mask is on again.
    glDepthMask(GL_FALSE);
    program.Use();
    engine::Color top = gradient.GetColor("_ColorTop"), bottom = gradient.GetColor("_ColorBot");
    glUniform4fv(program.Location("uColorTop"), 1, &top[0]);
    glUniform4fv(program.Location("uColorBot"), 1, &bottom[0]);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

} // namespace platform
