/*
 * Helpers that recognise universal-shader materials, translate feature names into mask bits and
 * write blend state. They keep nothing between calls except the one feature manager handed out by
 * FeatureManager. That manager calls back into NameToFlag and SetupMaterialWithBlendMode, so a
 * change to either also changes how materials are fitted to their budget.
 */
#include "game/presentation/UniversalShaderUtility.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/presentation/ShaderFeatureManager.h"

namespace Tarvik {

UniversalShaderUtility::ShaderFeatureManager& UniversalShaderUtility::FeatureManager() {
    // Every caller gets the same object, including its currentMaterial and flags from the previous
    // use.
    static ShaderFeatureManager manager;
    return manager;
}

// Several names map to one bit, so a flag cannot be turned back into a single name. Lighting names
// give None, which is 0 and matches no mask.
UniversalShaderUtility::FeatureFlags UniversalShaderUtility::NameToFlag(FeatureName featureName) {
    switch (featureName) {
    case FeatureName::Color:
    case FeatureName::VertexColor: return FeatureFlags::Color;
    case FeatureName::MainTexture: return FeatureFlags::MainTexture;
    case FeatureName::NormalMap: return FeatureFlags::NormalMap;
    case FeatureName::CubemapReflection:
    case FeatureName::SkyboxReflection: return FeatureFlags::CubeReflection;
    default: return FeatureFlags::None;
    }
}

bool UniversalShaderUtility::IsUsingMobileUniversalShader(const engine::Material& material) {
    return material.shader == ShaderName;
}

bool UniversalShaderUtility::IsFeatureEnabled(const engine::Material& material, FeatureFlags flag) {
    if (!IsUsingMobileUniversalShader(material)) {
        engine::Log::Error("This material doesn't use mobile universal shader!");
        return false;
    }
    // Any shared bit is enough: a combined flag of 3 is reported as enabled when the mask holds
    // only 1.
    return (material.GetInt("_FeatureMask") & static_cast<int>(flag)) != 0;
}

std::vector<engine::Material*> UniversalShaderUtility::FindAllValidMaterials() {
    std::vector<engine::Material*> found;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return found;
    std::vector<engine::Renderer*> renderers;
    world->FindObjectsOfType(renderers, true);
    for (engine::Renderer* renderer : renderers) {
        // Looks at one material per renderer, unlike ShaderLodSetup::ApplyToScene, which visits
        // all slots. The pointers returned do not own the materials.
        engine::Material* material = renderer->sharedMaterial().get();
        if (material && IsUsingMobileUniversalShader(*material)) found.push_back(material);
    }
    return found;
}

void UniversalShaderUtility::SetupMaterialWithBlendMode(engine::Material& material, BlendMode blendMode) {
    struct Setup {
        const char* renderType;
        int source, destination, zWrite;
        bool alphaTest, alphaBlend, alphaPremultiply;
        int queue;
    };
    Setup setup{};
    // Cutout differs from Opaque in its tag, alpha test and queue. Fade and Transparent both stop
    // depth writes and use queue 3000, but differ in source factor (5 against 1) and in the alpha
    // keyword.
    switch (blendMode) {
    case BlendMode::Opaque: setup = {"", 1, 0, 1, false, false, false, -1}; break;
    case BlendMode::Cutout: setup = {"TransparentCutout", 1, 0, 1, true, false, false, 2450}; break;
    case BlendMode::Fade: setup = {"Transparent", 5, 10, 0, false, true, false, 3000}; break;
    case BlendMode::Transparent: setup = {"Transparent", 1, 10, 0, false, false, true, 3000}; break;
    // The mode is cast from a material's integer, so it can lie outside the enum; such a material
    // is left untouched.
    default: return;
    }
    material.SetOverrideTag("RenderType", setup.renderType);
    material.SetInt("_SrcBlend", setup.source);
    material.SetInt("_DstBlend", setup.destination);
    material.SetInt("_ZWrite", setup.zWrite);
    auto keyword = [&material](const char* name, bool on) {
        if (on) material.EnableKeyword(name);
        else material.DisableKeyword(name);
    };
    // All three are written each time, so changing mode switches off the keyword of the old one.
    keyword("_ALPHATEST_ON", setup.alphaTest);
    keyword("_ALPHABLEND_ON", setup.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", setup.alphaPremultiply);
    material.renderQueue = setup.queue;
}

} // namespace Tarvik
