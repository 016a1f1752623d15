/*
 * Draws one frame of a world: the main camera's scene, then the overlays, then the UI on top.
 * Render chooses the target (scaled, edge-smoothed, multisampled or the window itself) and
 * DrawScene walks the sorted draw list, sending each step to a mesh, static batch, instanced or
 * quad path. Those paths share a small record of GL state (currentProgram, currentMaterial, blend,
 * batchOpen) that skips repeated calls, so code that changes GL behind it must reset it. Gather
 * and PrepareSome do first-time uploads and shader compiles ahead of drawing. Init must succeed
 * first, and the GL context must be current throughout.
 */
#include "platform/gl/GlRenderer.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderWarmUp.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/text/Texts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <limits>
#include <string>

namespace platform {

// What stays the same for a whole camera pass and is sent again whenever the program changes. The
// settings are borrowed and must outlive the pass.
struct GlRenderer::FrameUniforms {
    engine::Matrix4 viewProjection;
    engine::Vector3 eye;
    engine::Vector3 right;
    engine::Vector3 up;
    const engine::RenderSettings* settings;
    // What sky reflections mirror: the camera's gradient, or its clear colour.
    engine::Color skyTop;
    engine::Color skyBottom;
};

namespace {

// Towards the light: above the scene and a little in front of it, from the viewer's side.
const engine::Vector3 lightDirection = glm::normalize(engine::Vector3(0.3f, 1.0f, -0.6f));
const engine::Vector3 lightColor(0.85f);

} // namespace

// The callback captures this, so the renderer must stay at one address for as long as ui can call
// it.
GlRenderer::GlRenderer() : atlases(ttfFont), ui(batch, textures, atlases), worldQuads(batch, textures, atlases) {
    ui.drawModel = [this](const engine::UiMesh& model) { DrawUiModel(model); };
}

bool GlRenderer::Init() {
    // Epoxy gives the version as major times ten plus minor: desktop 3.2 is 32 and refused, while
    // 30 passes on OpenGL ES alone.
    if (epoxy_gl_version() < 33 && !(!epoxy_is_desktop_gl() && epoxy_gl_version() >= 30)) {
        engine::Log::Error("The GL renderer needs OpenGL 3.3 or OpenGL ES 3.0; the context has " +
                           std::to_string(epoxy_gl_version()));
        return false;
    }
    std::string_view version = epoxy_is_desktop_gl() ? GlShaderSources::desktopVersion : GlShaderSources::mobileVersion;
    variants = GlShaderVariants(version);
    // Both are needed: when either fails, ready stays false, Render returns before drawing and
    // PrepareSome reports that nothing is left to do.
    ready = batch.Init(version) && background.Init(version);
    // Without the pass, smoothing falls back to samples.
    const bool edgePassBuilt = edgeSmoothing.Init(version);
    // The edge pass is used on a software rasteriser only; hardware gets multisampling even where
    // the pass was built.
    smoothingKind = edgePassBuilt && IsSoftwareRasteriser() ? Smoothing::edgePass : Smoothing::multisample;
    frameTimer.Init(IsSoftwareRasteriser());
    // Without the font the scene still draws; texts are left out.
    ttfFont.OpenFor(engine::Texts::CurrentLanguage());
    return ready;
}

void GlRenderer::Render(engine::World& world, int drawableWidth, int drawableHeight) {
    width = drawableWidth;
    height = drawableHeight;
    meshDraws = triangles = backgroundDraws = staticBatchDraws = instancedDraws = uiModelDraws = 0;
    // The batch counts its draws over its whole life, so the frame's share is the difference taken
    // at the end.
    batchDrawsAtStart = batch.drawCalls();
    if (!ready || width <= 0 || height <= 0) return;
    engine::RenderQuality& quality = engine::RenderQuality::Of(world);
    const bool timed = quality.timed;
    // Runs before the first-use count is read and before the timer starts, so preparation neither
    // counts as the frame's time nor gets the frame dropped. What PrepareSome left undone is
    // finished here in one go.
    if (world.scenes().scenesBuilt() != preparedScenes || !toPrepare.empty()) Prepare(world);
    // Compared again at the end: a difference means this frame compiled a shader or made new mesh
    // storage, and its time is not representative.
    const int firstUsesBefore = FirstUses();
    if (timed) frameTimer.Begin(world, quality.step);
    const bool scaled = sceneTarget.Begin(width, height, quality.sceneScale);
    const int sceneWidth = scaled ? sceneTarget.width() : width;
    const int sceneHeight = scaled ? sceneTarget.height() : height;
    // One sample is no smoothing, so the edge pass asks for more than one; 0 switches both ways
    // off.
    const int smoothingSamples = quality.smoothEdges ? samples : 0;
    const bool smoothed = smoothingSamples > 1 && smoothingKind == Smoothing::edgePass &&
                          edgeSmoothing.Begin(sceneWidth, sceneHeight);
    // Samples where the pass is not the way, or its target could not be made; never into the
    // smaller target, which is single-sampled.
    const bool multisampled = !scaled && !smoothed && multisample.Begin(width, height, smoothingSamples);
    glViewport(0, 0, sceneWidth, sceneHeight);
    drawList.Gather(world);
    const engine::Camera* camera = drawList.mainCamera();
    engine::Color clear = camera ? camera->backgroundColor : engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    // glClear obeys the depth mask; with writes still off from earlier drawing, the old depths
    // would survive and hide the new frame.
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        // Taken from the window, not the smaller target, since the picture is stretched to the
        // window in the end.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        DrawScene(*camera, aspect, engine::RenderSettings::Of(world), GlBackground::GradientOf(*camera));
        // Finished before the overlays and the UI are drawn, so the pass works on the scene's
        // edges and leaves text and icons alone.
        if (smoothed) {
            edgeSmoothing.Finish();
            ++backgroundDraws;
        }
        for (const engine::Material* overlay : drawList.overlays()) {
            background.DrawOverlay(*overlay);
            ++backgroundDraws;
        }
    }
    // Presented before the UI, which is thereby drawn at the window's full resolution however
    // small the scene was.
    if (scaled) {
        sceneTarget.Present(width, height);
        glViewport(0, 0, width, height);
    }
    // Drawable pixels per unit of the world's screen: 1920 pixels over a screen 1280 wide give
    // 1.5, so a box at x 100 starts at pixel 150.
    uiPixelScale = world.screen().width > 0 ? static_cast<float>(width) / static_cast<float>(world.screen().width) : 1.0f;
    ui.Draw(world, world.screen().width, world.screen().height);
    if (multisampled) multisample.Resolve();
    if (timed) frameTimer.End(world, FirstUses() == firstUsesBefore);
    batchDraws = batch.drawCalls() - batchDrawsAtStart;
    // Last, when no draw of this frame needs a cache entry any more.
    meshes.Prune();
}

// Draws the camera's items in list order, with the sky slipped in between the solid and the
// blended ones. The viewport, target and clear are the caller's work.
void GlRenderer::DrawScene(const engine::Camera& camera, float aspect, const engine::RenderSettings& settings,
                           const engine::Material* gradient) {
    const engine::Quaternion turn = camera.transform().rotation();
    FrameUniforms frame{camera.ProjectionMatrix(aspect) * camera.ViewMatrix(),
                        camera.transform().position(),
                        turn * engine::Vector3Right,
                        turn * engine::Vector3Up,
                        &settings,
                        gradient ? gradient->GetColor("_ColorTop") : camera.backgroundColor,
                        gradient ? gradient->GetColor("_ColorBot") : camera.backgroundColor};
    // Collect fills the items that the instance groups are built from; the steps hold indices into
    // that list, so it must not change until the loop ends.
    drawList.Collect(camera);
    skyDrawn = false;
    ResetSceneState();
    glFrontFace(GL_CW);
    instanceGroups.Build(drawList.items());
    // The matrices go up in one piece before the loop, because an instanced step only points into
    // this buffer by its firstInstance.
    instances.Upload(instanceGroups.matrices());
    for (const GlInstanceGroups::Step& step : instanceGroups.steps()) {
        const GlDrawList::Item& item = drawList.items()[static_cast<size_t>(step.item)];
        // The sky goes in behind the opaque scene, where nothing nearer was drawn, before anything
        // that blends over it: a full-screen pass that only fills what is left.
        if (item.queue > engine::RenderQueue::alphaTest) DrawSky(gradient);
        if (step.instances > 0) DrawInstanced(item, step, frame);
        else if (item.kind == GlDrawList::Kind::mesh) DrawMesh(item, frame);
        else if (item.kind == GlDrawList::Kind::staticBatch) DrawStaticBatch(item, frame);
        else DrawQuads(item, frame);
    }
    // Covers a scene without blended items, where the loop never reached the sky.
    DrawSky(gradient);
    // Quads still waiting are drawn here; nothing later in the pass would flush them with this
    // blend state.
    CloseBatch();
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawSky(const engine::Material* gradient) {
    // Without a gradient the clear colour is the sky, and there is nothing to draw.
    if (skyDrawn || !gradient) return;
    skyDrawn = true;
    // The sky changes program and state, so waiting quads must be drawn before it.
    CloseBatch();
    background.DrawBehind(*gradient);
    ++backgroundDraws;
    // The sky's pass left its own program and state behind.
    ResetSceneState();
}

// Brings GL and the record of it back in step. Blending is applied without comparing, since the
// remembered value may no longer be what GL has; the null pointers make the next item send its
// program and material in full.
void GlRenderer::ResetSceneState() {
    currentProgram = nullptr;
    currentMaterial = nullptr;
    blend = GlBlendState::Opaque();
    blend.Apply();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

void GlRenderer::SetBlend(const GlBlendState& state) {
    if (state == blend) return;
    // The waiting quads were added under the old state and would otherwise be drawn with the new
    // one.
    if (batchOpen) batch.Flush();
    blend = state;
    blend.Apply();
}

// Must come before any draw outside the batch, to keep list order. The batch bound a program of
// its own, so the remembered one is forgotten.
void GlRenderer::CloseBatch() {
    if (!batchOpen) return;
    batch.End();
    batchOpen = false;
    currentProgram = nullptr;
}

void GlRenderer::SetCulling(const engine::Material& material) {
    // 0 draws both sides, 1 hides front faces, any other value hides back faces; a material that
    // does not say gets 2.
    int mode = material.HasProperty("_Cull") ? material.GetInt("_Cull") : 2;
    if (mode == 0) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
}

// Makes a program current and sends it the frame's values. GL keeps uniforms per program, so each
// switch sends them anew, and clearing currentMaterial makes the material's follow.
void GlRenderer::UseProgram(GlShaderProgram& program, const FrameUniforms& frame) {
    if (currentProgram == &program) return;
    currentProgram = &program;
    currentMaterial = nullptr;
    program.Use();
    const engine::RenderSettings& settings = *frame.settings;
    glUniformMatrix4fv(program.Location("uViewProjection"), 1, GL_FALSE, &frame.viewProjection[0][0]);
    glUniform3fv(program.Location("uCameraPosition"), 1, &frame.eye[0]);
    glUniform3fv(program.Location("uLightDirection"), 1, &lightDirection[0]);
    glUniform3fv(program.Location("uLightColor"), 1, &lightColor[0]);
    glUniform3fv(program.Location("uAmbient"), 1, &settings.ambientLight[0]);
    glUniform1f(program.Location("uFogOn"), settings.fog ? 1.0f : 0.0f);
    glUniform4fv(program.Location("uFogColor"), 1, &settings.fogColor[0]);
    glUniform1f(program.Location("uFogStart"), settings.fogStartDistance);
    glUniform1f(program.Location("uFogEnd"), settings.fogEndDistance);
    // Texture units, not texture names: UseMaterial binds the colour map to 0, the bump map to 1
    // and the cube map to 2, and the two places must agree.
    glUniform1i(program.Location("uMainTex"), 0);
    glUniform1i(program.Location("uBumpMap"), 1);
    glUniform1i(program.Location("uCube"), 2);
    glUniform4fv(program.Location("uSkyTop"), 1, &frame.skyTop[0]);
    glUniform4fv(program.Location("uSkyBot"), 1, &frame.skyBottom[0]);
}

// Needs UseProgram first, as the values go to currentProgram. Materials are compared by address,
// so one whose values change between two draws in a row is not sent again.
void GlRenderer::UseMaterial(const engine::Material& material) {
    if (currentMaterial == &material) return;
    currentMaterial = &material;
    GlShaderProgram& program = *currentProgram;
    engine::Color color = material.color();
    engine::Color specular = material.HasProperty("_SpecColor") ? material.GetColor("_SpecColor") : engine::Color(0.3f);
    float shininess = material.HasProperty("_Shininess") ? material.GetFloat("_Shininess") : 24.0f;
    glUniform4fv(program.Location("uColor"), 1, &color[0]);
    glUniform4fv(program.Location("uSpecColor"), 1, &specular[0]);
    // Held at 1 or more: a material saying 0.2 is drawn with 1.
    glUniform1f(program.Location("uShininess"), std::max(shininess, 1.0f));
    auto number = [&material](const char* name, float fallback) {
        return material.HasProperty(name) ? material.GetFloat(name) : fallback;
    };
    glUniform1f(program.Location("uRoughness"), number("_Roughness", 0.6f));
    glUniform1f(program.Location("uReflectivity"), number("_Reflectivity", 0.3f));
    glUniform1f(program.Location("uCutoff"), number("_Cutoff", 0.5f));
    glUniform1f(program.Location("uBumpScale"), number("_BumpScale", 1.0f));
    glUniform1f(program.Location("uWorldUv"), number("_WorldUv", 0.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.Get(material.GetTexture("_MainTex")));
    if (material.IsKeywordEnabled("USE_BUMPMAP")) {
        const engine::Texture* bump = material.GetTexture("_BumpMap");
        glActiveTexture(GL_TEXTURE1);
        // A material with the keyword but no map gets the flat normal, so the shader does not
        // sample whatever texture unit 1 last held.
        glBindTexture(GL_TEXTURE_2D, bump ? textures.Get(bump) : textures.flatNormal());
    }
    if (material.IsKeywordEnabled("USE_REFLECTIONS")) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_CUBE_MAP, textures.GetCube(material.GetTexture("_Cube")));
    }
    // Unit 0 is left active, so that a later bind made without choosing a unit does not replace
    // the bump or cube map.
    glActiveTexture(GL_TEXTURE0);
    // Comes after the early return above, so the same material drawn twice in a row relies on its
    // blending and culling still being set.
    SetBlend(GlBlendState::Of(material, GlBlendState::Opaque()));
    SetCulling(material);
}

void GlRenderer::DrawMesh(const GlDrawList::Item& item, const FrameUniforms& frame) {
    const auto& renderer = static_cast<const engine::MeshRenderer&>(*item.component);
    DrawSubMesh(item, renderer.mesh, item.subMesh, renderer.transform().localToWorldMatrix(), frame);
}

// The batch's vertices are in world space already.
void GlRenderer::DrawStaticBatch(const GlDrawList::Item& item, const FrameUniforms& frame) {
    // Counted by difference, because DrawSubMesh may return without drawing when the program is
    // missing or the range is empty.
    const int before = meshDraws;
    DrawSubMesh(item, item.batch->mesh, 0, engine::Matrix4(1.0f), frame);
    staticBatchDraws += meshDraws - before;
}

void GlRenderer::DrawSubMesh(const GlDrawList::Item& item, const std::shared_ptr<const engine::Mesh>& mesh,
                             int subMesh, const engine::Matrix4& model, const FrameUniforms& frame) {
    const GlMeshCache::Range* range = BeginSubMesh(item, mesh, subMesh, item.program, frame);
    if (!range) return;
    // Keeps normals perpendicular under uneven scale: a model stretched by 2 along x has the x of
    // its normals multiplied by 0.5 instead.
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    // A mirrored placement turns the winding round; its front faces must stay the ones drawn.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    glUniformMatrix4fv(currentProgram->Location("uModel"), 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(currentProgram->Location("uNormalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
    // With an index buffer in the vertex array, the pointer argument is a byte offset into that
    // buffer.
    glDrawElements(GL_TRIANGLES, range->count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range->offset));
    glBindVertexArray(0);
    ++meshDraws;
    triangles += range->count / 3;
}

// Every instance of a step shares the item's mesh and look; only the placements differ.
void GlRenderer::DrawInstanced(const GlDrawList::Item& item, const GlInstanceGroups::Step& step,
                               const FrameUniforms& frame) {
    const auto& renderer = static_cast<const engine::MeshRenderer&>(*item.component);
    const GlMeshCache::Range* range =
        BeginSubMesh(item, renderer.mesh, item.subMesh, item.program | GlShaderVariants::instancedBit, frame);
    if (!range) return;
    // One setting serves the whole step, because a group never mixes mirrored and unmirrored
    // placements.
    glFrontFace(step.mirrored ? GL_CCW : GL_CW);
    // Attach writes into the vertex array that BeginSubMesh bound, so it must follow it. Moving
    // the attribute pointers to firstInstance stands in for a base instance, which GL 3.3 and ES
    // 3.0 lack.
    instances.Attach(step.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, range->count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(range->offset), step.instances);
    glBindVertexArray(0);
    ++meshDraws;
    ++instancedDraws;
    // A range of 300 indices drawn for 5 instances adds 500 triangles.
    triangles += range->count / 3 * step.instances;
}

// Program, material and the mesh's vertex array made current; null (nothing bound) when there is
// nothing to draw.
const GlMeshCache::Range* GlRenderer::BeginSubMesh(const GlDrawList::Item& item,
                                                   const std::shared_ptr<const engine::Mesh>& mesh,
                                                   int subMesh, GlShaderVariants::Key key,
                                                   const FrameUniforms& frame) {
    // Waiting quads come earlier in the list, so they are drawn before the mesh's program and
    // vertex array replace theirs.
    CloseBatch();
    GlShaderProgram* program = variants.Get(key);
    if (!program) return nullptr;
    const GlMeshCache::Entry& entry = meshes.Get(mesh);
    // The index is not checked here: subMesh must be below the number of ranges the mesh was
    // uploaded with.
    const GlMeshCache::Range& range = entry.subMeshes[static_cast<size_t>(subMesh)];
    if (range.count == 0) return nullptr;
    // Program before material, since the material's uniforms go to the current program. The
    // returned range lives in the mesh cache and is meant for the draw that follows at once.
    UseProgram(*program, frame);
    UseMaterial(*item.material);
    glBindVertexArray(entry.vao);
    return &range;
}

void GlRenderer::DrawQuads(const GlDrawList::Item& item, const FrameUniforms& frame) {
    const GlBlendState fallback = GlBlendState::AlphaBlended();
    // Set before the batch opens or grows, so quads of a different blend state are flushed first.
    // Items in a row with equal state share one batch.
    SetBlend(item.material ? GlBlendState::Of(*item.material, fallback) : fallback);
    if (!batchOpen) {
        // Begin binds the batch's program behind the record, so the next mesh must bind its own
        // again.
        currentProgram = nullptr;
        // Sprites, text and particles show from both sides.
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        batch.Begin(frame.viewProjection);
        batchOpen = true;
    }
    switch (item.kind) {
    case GlDrawList::Kind::sprite:
        worldQuads.Sprite(static_cast<const engine::SpriteRenderer&>(*item.component));
        break;
    case GlDrawList::Kind::text: worldQuads.Text(static_cast<const engine::TextMesh&>(*item.component)); break;
    case GlDrawList::Kind::particles:
        worldQuads.Particles(static_cast<const engine::ParticleSystem&>(*item.component), frame.right, frame.up);
        break;
    // DrawScene sends these kinds down their own paths.
    case GlDrawList::Kind::mesh:
    case GlDrawList::Kind::staticBatch: break;
    }
}

// Draws a mesh inside a UI box as a small orthographic scene of its own: fits the turned mesh,
// limits viewport and scissor to the box, clears the depth there, then draws each sub-mesh with
// its material under the model's tint. It sets the state it needs instead of trusting the record,
// and clears the record when done.
void GlRenderer::DrawUiModel(const engine::UiMesh& model) {
    const std::shared_ptr<engine::Mesh>& mesh = model.model.mesh;
    // Bounds without any size leave nothing to scale to the box.
    if (!mesh || mesh->bounds().size == engine::Vector3(0.0f)) return;
    const engine::Rect box = model.rectTransform()->ScreenRect();
    // The box goes to glViewport and glScissor as it is, and GL counts y upwards from the bottom
    // edge.
    const int x = static_cast<int>(box.x * uiPixelScale), y = static_cast<int>(box.y * uiPixelScale);
    const int w = static_cast<int>(box.width * uiPixelScale), h = static_cast<int>(box.height * uiPixelScale);
    // A box with no whole pixel, or wholly outside the window, costs no GL calls.
    if (w <= 0 || h <= 0 || x >= width || y >= height || x + w <= 0 || y + h <= 0) return;

    // Turned about the bounds' centre, then fitted: the widest turned extent fills `fill` of the box.
    const engine::Bounds& bounds = mesh->bounds();
    const engine::Matrix4 turn = glm::mat4_cast(model.rotation);
    engine::Vector3 reach(0.0f);
    // The three bits of the counter pick the signs: corner 5 (binary 101) is +x, -y, +z. The
    // largest absolute value on each axis is how far the turned box reaches.
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        reach = glm::max(reach, glm::abs(engine::Vector3(turn * engine::Vector4(sign * bounds.extents(), 0.0f))));
    }
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // Half the visible height. With a reach of 2 by 1, aspect 2 and fill 0.8 it is 1 / 0.8 = 1.25:
    // the view is 5 wide and 2.5 high, and the model's 4 by 2 takes 0.8 of each. The lower limits
    // prevent a division by zero.
    const float half = std::max({reach.x / aspect, reach.y, 0.001f}) / std::max(model.fill, 0.05f);
    // The half diagonal is the farthest a corner can lie at any rotation, so the near and far
    // planes do not cut the model as it turns.
    const float depth = glm::length(bounds.extents()) + 1.0f;
    // Looking along +z as the world camera does: z is flipped into GL's eye space.
    const engine::Matrix4 projection = glm::ortho(-half * aspect, half * aspect, -half, half, -depth, depth) *
                                       glm::scale(engine::Matrix4(1.0f), engine::Vector3(1.0f, 1.0f, -1.0f));
    // Read from the right: the centre moves to the origin first, so the turn does not swing the
    // model out of the box.
    const engine::Matrix4 placement = turn * glm::translate(engine::Matrix4(1.0f), -bounds.center);

    // Static because the frame keeps only a pointer to it.
    static const engine::RenderSettings unfogged{};
    // A plain white sky for the paint to mirror in the preview.
    FrameUniforms frame{projection,       engine::Vector3(0.0f, 0.0f, -depth), engine::Vector3Right, engine::Vector3Up,
                        &unfogged,        engine::Color(1.0f),                 engine::Color(1.0f)};
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor, so only this box loses its depths and
    // the model is not hidden by what the scene left there.
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Assigned directly, not through SetBlend, which would skip the GL calls if the remembered
    // state happened to be equal.
    blend = GlBlendState::Opaque();
    blend.Apply();
    currentProgram = nullptr;
    currentMaterial = nullptr;
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(placement));
    const GlMeshCache::Entry& entry = meshes.Get(mesh);
    // A black tint is a silhouette (a locked car): flat black, whatever the paint, its vertex
    // colours or its reflections would add.
    const bool silhouette = std::max({model.color.r, model.color.g, model.color.b}) < 0.01f;
    static const GlShaderVariants::Key flatKey = GlShaderVariants::KeyOf({"LIGHTING_UNLIT", "USE_COLOR"});
    // Materials and sub-meshes pair up by index; whichever list is longer has its surplus left
    // out.
    for (size_t slot = 0; slot < model.model.materials.size() && slot < entry.subMeshes.size(); ++slot) {
        const engine::Material* material = model.model.materials[slot].get();
        const GlMeshCache::Range& range = entry.subMeshes[slot];
        if (!material || range.count == 0) continue;
        GlShaderProgram* program = variants.Get(silhouette ? flatKey : GlShaderVariants::KeyOf(material->keywords()));
        if (!program) continue;
        UseProgram(*program, frame);
        if (!silhouette) UseMaterial(*material);
        // The tint over the material's own colour.
        const engine::Color tinted =
            silhouette ? engine::Color(0.0f, 0.0f, 0.0f, model.color.a) : material->color() * model.color;
        // Replaces the colour UseMaterial has just sent, so the order of the two matters.
        glUniform4fv(program->Location("uColor"), 1, &tinted[0]);
        const engine::Color shine =
            (material->HasProperty("_SpecColor") ? material->GetColor("_SpecColor") : engine::Color(0.3f)) * model.color;
        glUniform4fv(program->Location("uSpecColor"), 1, &shine[0]);
        // The tinted colours are not the material's own; forgetting it makes a following slot with
        // the same material send its values again.
        currentMaterial = nullptr;
        // The placement only turns and moves, so unlike a scene item it can never be mirrored.
        glFrontFace(GL_CW);
        glUniformMatrix4fv(program->Location("uModel"), 1, GL_FALSE, &placement[0][0]);
        glUniformMatrix3fv(program->Location("uNormalMatrix"), 1, GL_FALSE, &normalMatrix[0][0]);
        glBindVertexArray(entry.vao);
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.offset));
        glBindVertexArray(0);
        ++uiModelDraws;
    }
    currentProgram = nullptr;
    currentMaterial = nullptr;
    glDisable(GL_SCISSOR_TEST);
    // The UI drawn after this model expects the whole window again.
    glViewport(0, 0, width, height);
}

// Uploads the material's textures at once but only notes its shader variants, which PrepareSome
// compiles in portions.
void GlRenderer::PrepareMaterial(const engine::Material& material, std::set<GlShaderVariants::Key>& keys) {
    const GlShaderVariants::Key key = GlShaderVariants::KeyOf(material.keywords());
    keys.insert(key);
    // Whether a mesh is drawn instanced depends on how many equal ones a frame holds, so both
    // variants are noted.
    keys.insert(key | GlShaderVariants::instancedBit);
    for (const auto& [name, texture] : material.textures()) {
        if (!texture) continue;
        // A cube map is fetched by another call than a flat texture, and the property name is what
        // tells them apart.
        if (name == "_Cube") textures.GetCube(texture);
        else textures.Get(texture);
    }
}

// Walks the world's renderers, UI models and warm-up list once per scene build, uploading meshes
// and textures and collecting shader keys in toPrepare. Keys left from an earlier build stay in
// the set, which drops duplicates.
void GlRenderer::Gather(engine::World& world) {
    preparedScenes = world.scenes().scenesBuilt();
    const int before = FirstUses() + textures.uploadCount();
    std::set<GlShaderVariants::Key>& keys = toPrepare;
    // DrawUiModel uses this variant for silhouettes, whichever keywords the materials have.
    keys.insert(GlShaderVariants::KeyOf({"LIGHTING_UNLIT", "USE_COLOR"}));
    std::vector<engine::Renderer*> renderers;
    world.FindObjectsOfType(renderers, true);
    for (const engine::Renderer* renderer : renderers) {
        for (const auto& material : renderer->materials)
            if (material) PrepareMaterial(*material, keys);
        if (const auto* meshRenderer = dynamic_cast<const engine::MeshRenderer*>(renderer))
            if (meshRenderer->mesh) meshes.Get(meshRenderer->mesh);
    }
    std::vector<engine::UiMesh*> models;
    world.FindObjectsOfType(models, true);
    for (const engine::UiMesh* model : models) {
        for (const auto& material : model->model.materials)
            if (material) PrepareMaterial(*material, keys);
        if (model->model.mesh) meshes.Get(model->model.mesh);
    }
    engine::ShaderWarmUp& warmUp = engine::ShaderWarmUp::Of(world);
    for (const engine::ShaderWarmUp::Keywords& keywords : warmUp.keywordSets) {
        const GlShaderVariants::Key key = GlShaderVariants::KeyOf(keywords);
        keys.insert(key);
        keys.insert(key | GlShaderVariants::instancedBit);
    }
    // Taken over into toPrepare, so the list starts empty; sets added later wait until the count
    // of built scenes changes again.
    warmUp.keywordSets.clear();
    preparedCount += FirstUses() + textures.uploadCount() - before;
}

// Compiles at most variantsAtMost noted variants per call and returns true when none is left: 10
// keys at 4 a call take three calls (4, 4, 2). The uploads in Gather are outside that limit.
// Returns true when Init failed, so a caller looping until it is done does not loop forever.
bool GlRenderer::PrepareSome(engine::World& world, int variantsAtMost) {
    if (!ready) return true;
    if (world.scenes().scenesBuilt() != preparedScenes) Gather(world);
    // This local set hides the member batch, the quad batch, within the function.
    std::set<GlShaderVariants::Key> batch;
    while (!toPrepare.empty() && static_cast<int>(batch.size()) < variantsAtMost)
        batch.insert(toPrepare.extract(toPrepare.begin()));
    const int made = variants.Prepare(batch);
    preparedVariants += made;
    preparedCount += made;
    return toPrepare.empty();
}

void GlRenderer::Prepare(engine::World& world) { PrepareSome(world, std::numeric_limits<int>::max()); }

// First-time work so far. In-place rewrites are what dynamic meshes do each frame, so they are
// taken off: 12 variants, 40 uploads and 30 of them in place give 22. Texture uploads are left
// out, and callers that want them add them.
int GlRenderer::FirstUses() const {
    return variants.compiledCount() + meshes.uploadCount() - meshes.inPlaceCount();
}

bool GlRenderer::IsSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null without a current context, and a string must not be built from
    // null. The two names searched for are Mesa's software drivers.
    const std::string renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

RenderStats GlRenderer::stats() const {
    RenderStats result;
    // Instanced and static batch draws are already part of meshDraws; their own counters are not
    // added again.
    result.drawCalls = meshDraws + backgroundDraws + batchDraws + uiModelDraws;
    result.triangles = triangles;
    result.meshUploads = meshes.uploadCount();
    result.shaderVariants = variants.compiledCount();
    result.staticBatches = staticBatchDraws;
    result.staticRebuilds = drawList.staticBatches().rebuildCount();
    result.instancedDraws = instancedDraws;
    result.textureUploads = textures.uploadCount();
    result.prepared = preparedCount;
    result.shaderVariantsAtLoads = preparedVariants;
    result.firstUses = FirstUses() + textures.uploadCount();
    return result;
}

// Copies the frame at the size of the last Render from the framebuffer bound for reading, 4 bytes
// a pixel, top row first. It waits for the drawing to finish.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& outWidth, int& outHeight) {
    if (!ready || width <= 0 || height <= 0) return false;
    outWidth = width;
    outHeight = height;
    size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> bottomFirst(rowBytes * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    rgba.resize(bottomFirst.size());
    // GL returns the bottom row first: in a picture 3 high, row 0 goes to row 2 and row 1 stays.
    for (int row = 0; row < height; ++row)
        std::copy_n(bottomFirst.data() + static_cast<size_t>(row) * rowBytes, rowBytes,
                    rgba.data() + static_cast<size_t>(height - 1 - row) * rowBytes);
    // GL keeps an error until it is read, so one raised by an earlier call also makes this return
    // false.
    return glGetError() == GL_NO_ERROR;
}

} // namespace platform
