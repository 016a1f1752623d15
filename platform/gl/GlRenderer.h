#pragma once

#include "platform/gl/GlBackground.h"
#include "platform/gl/GlBlendState.h"
#include "platform/gl/GlDrawList.h"
#include "platform/gl/GlEdgeSmoothing.h"
#include "platform/gl/GlFrameTimer.h"
#include "platform/gl/GlGlyphAtlasCache.h"
#include "platform/gl/GlInstanceBuffer.h"
#include "platform/gl/GlInstanceGroups.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlMultisampleTarget.h"
#include "platform/gl/GlQuadBatch.h"
#include "platform/gl/GlSceneTarget.h"
#include "platform/gl/GlShaderVariants.h"
#include "platform/gl/GlTextureCache.h"
#include "platform/gl/GlUiRenderer.h"
#include "platform/gl/GlWorldQuads.h"
#include "platform/gl/SdlTtfFont.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace engine {
class Camera;
struct RenderSettings;
class UiMesh;
class World;
} // namespace engine

namespace platform {

struct RenderStats {
    int drawCalls = 0;      // last frame, background and UI included
    int triangles = 0;      // of meshes, last frame
    int meshUploads = 0;    // since Init
    int shaderVariants = 0; // compiled so far
    int textureUploads = 0; // since Init
    int prepared = 0;       // shader variants, meshes and textures made ready at loads, since Init
    int firstUses = 0;      // all of those made so far, at loads or when first drawn
    int shaderVariantsAtLoads = 0; // of shaderVariants, those compiled by a load's preparation
    int staticBatches = 0;  // drawn last frame, one draw call each (counted in drawCalls too)
    int staticRebuilds = 0; // since Init
    int instancedDraws = 0; // drawn last frame, each a group of repeated meshes (counted in drawCalls too)
};

// Draws a world with OpenGL 3.3 core (the shaders also build as GLSL ES 3.00): the main camera's
// background, the scene's meshes, sprites, 3D text and particles in render queue order, then the UI
// canvases on top. Needs a current GL context for its whole life, from Init to destruction.
//
// Static mesh renderers with opaque materials are drawn merged, one call per material (GlStaticBatches).
// Moving copies of one mesh with one look are drawn instanced, one call per group (GlInstanceGroups).
//
// Gradient sprites (a sprite renderer whose material has "_ColorTop" and "_ColorBot") are drawn over
// the whole scene, blended, under the UI: the background dimmer.
//
// How much a frame may cost comes from the world's RenderQuality: smoothing on or off, and the 3D
// scene drawn into a smaller target scaled up to the window (the UI stays at full resolution). Each
// frame's drawing time goes back there (GlFrameTimer).
//
// Lighting: one white directional light from above, in front of the scene, plus
// RenderSettings' ambient light and linear fog. Faces are culled as Mesh.h winds them (clockwise
// front faces); a material int "_Cull" overrides: 0 none, 1 front, 2 back.
class GlRenderer {
public:
    GlRenderer();

    // Compiles the fixed programs and opens the font; false (logged) without a usable context.
    bool Init();
    void Render(engine::World& world, int drawableWidth, int drawableHeight);
    RenderStats stats() const;
    // Prepares the world's scenes (see Prepare) a few shader variants at a time, so that a page's
    // start-up is many short tasks instead of one long one; true once nothing is left. Render
    // prepares whatever is left at once.
    bool PrepareSome(engine::World& world, int variantsAtMost);
    // The last frame's pixels, RGBA8, top row first.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // Samples per pixel of the frame (drawn into a multisampled target and resolved); 0 or 1 turns
    // smoothing off. On a software rasteriser the edges are smoothed by a pass over the finished
    // scene instead (GlEdgeSmoothing), which costs a fraction of what the samples would.
    void SetSamples(int value) { samples = value; }
    // Which way edges are smoothed when samples are asked for; found at Init from the driver,
    // settable for tests and benchmarks.
    enum class Smoothing { multisample, edgePass };
    void SetSmoothing(Smoothing value) { smoothingKind = value; }
    Smoothing smoothing() const { return smoothingKind; }

    // The font glyphs are drawn with; install it as the world's Font service so measured widths match.
    SdlTtfFont& font() { return ttfFont; }

private:
    struct FrameUniforms;

    void DrawScene(const engine::Camera& camera, float aspect, const engine::RenderSettings& settings,
                   const engine::Material* gradient);
    void DrawMesh(const GlDrawList::Item& item, const FrameUniforms& frame);
    void DrawInstanced(const GlDrawList::Item& item, const GlInstanceGroups::Step& step,
                       const FrameUniforms& frame);
    void DrawStaticBatch(const GlDrawList::Item& item, const FrameUniforms& frame);
    void DrawSubMesh(const GlDrawList::Item& item, const std::shared_ptr<const engine::Mesh>& mesh,
                     int subMesh, const engine::Matrix4& model, const FrameUniforms& frame);
    const GlMeshCache::Range* BeginSubMesh(const GlDrawList::Item& item,
                                           const std::shared_ptr<const engine::Mesh>& mesh, int subMesh,
                                           GlShaderVariants::Key key, const FrameUniforms& frame);
    void DrawQuads(const GlDrawList::Item& item, const FrameUniforms& frame);
    // A model of the UI in a viewport of its own over its rectangle (see engine::UiMesh).
    void DrawUiModel(const engine::UiMesh& model);
    void UseProgram(GlShaderProgram& program, const FrameUniforms& frame);
    void UseMaterial(const engine::Material& material);
    void SetBlend(const GlBlendState& state);
    void CloseBatch();
    // The camera's gradient behind what the opaque queues drew, once per frame.
    void DrawSky(const engine::Material* gradient);
    // Opaque drawing with the depth test, nothing bound: how the scene's draws expect to start.
    void ResetSceneState();
    static void SetCulling(const engine::Material& material);
    // Shader variants compiled and meshes uploaded (not rewritten in place) so far: work done once.
    int FirstUses() const;
    // After a scene load: compiles every shader variant the world's renderers (shown or not) and the
    // warm-up list can draw with, and uploads their meshes and textures, so that play that follows
    // compiles and uploads nothing.
    void Prepare(engine::World& world);
    // Gathers what the scenes need and uploads their meshes and textures; the variants wait in
    // toPrepare.
    void Gather(engine::World& world);
    void PrepareMaterial(const engine::Material& material, std::set<GlShaderVariants::Key>& keys);
    static bool IsSoftwareRasteriser();

    SdlTtfFont ttfFont;
    GlShaderVariants variants;
    GlMeshCache meshes;
    GlTextureCache textures;
    GlQuadBatch batch;
    GlGlyphAtlasCache atlases;
    GlBackground background;
    GlUiRenderer ui;
    GlWorldQuads worldQuads;
    GlDrawList drawList;
    GlInstanceGroups instanceGroups;
    GlInstanceBuffer instances;
    GlMultisampleTarget multisample;
    GlEdgeSmoothing edgeSmoothing;
    GlSceneTarget sceneTarget;
    GlFrameTimer frameTimer;
    int samples = 4;
    Smoothing smoothingKind = Smoothing::multisample;

    bool ready = false;
    int preparedScenes = -1;
    int preparedCount = 0;
    int preparedVariants = 0;
    std::set<GlShaderVariants::Key> toPrepare;
    int width = 0, height = 0;
    float uiPixelScale = 1.0f; // drawable pixels per screen pixel
    int uiModelDraws = 0;
    int meshDraws = 0, triangles = 0, backgroundDraws = 0, staticBatchDraws = 0, instancedDraws = 0;
    int batchDrawsAtStart = 0, batchDraws = 0;
    bool batchOpen = false;
    bool skyDrawn = false;
    GlBlendState blend;
    GlShaderProgram* currentProgram = nullptr;
    const engine::Material* currentMaterial = nullptr;
};

} // namespace platform
