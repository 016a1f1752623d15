/*
 * Turns a material's settings into shader keywords that fit a cost budget. ReadFeatures works out
 * which features are asked for, OptimizeToLod drops or replaces the least valuable ones until the
 * summed cost fits, and SetAllKeywords writes the outcome to the material. UpdateMaterialInstance
 * runs the first two steps and remembers the material, so SetAllKeywords has to follow it before
 * another material is read. The feature table is shared by these steps, and each read overwrites
 * both of its flags for every feature.
 */
#include "game/presentation/ShaderFeatureManager.h"

#include "engine/render/Material.h"

#include <algorithm>
#include <vector>

namespace Tarvik {

using Manager = UniversalShaderUtility::ShaderFeatureManager;
using FeatureName = UniversalShaderUtility::FeatureName;
using FeatureFlags = UniversalShaderUtility::FeatureFlags;

Manager::ShaderFeatureManager() {
    auto add = [this](FeatureName name, const char* keyword, int lod, int quality, FeatureName fallback) {
        shaderFeatures[name] = ShaderFeature{lod, quality, fallback, keyword, false, false};
    };
    // The numbers are cost, then quality impact. Rows with a negative impact are kept whatever the
    // budget; the others go in rising order: reflections at 30, the normal map at 50, the two
    // costlier lighting models at 70. Those two are replaced by Lambert instead of leaving the
    // material without lighting.
    add(FeatureName::LightingUnlit, "LIGHTING_UNLIT", 100, -1, FeatureName::None);
    add(FeatureName::LightingVertexLit, "LIGHTING_VERTEXLIT", 110, -1, FeatureName::None);
    add(FeatureName::LightingLambert, "LIGHTING_LAMBERT", 120, -1, FeatureName::None);
    add(FeatureName::LightingBlinnPhong, "LIGHTING_BLINNPHONG", 130, 70, FeatureName::LightingLambert);
    add(FeatureName::LightingOrenNayar, "LIGHTING_ORENNAYAR", 140, 70, FeatureName::LightingLambert);
    add(FeatureName::Color, "USE_COLOR", 10, -2, FeatureName::None);
    add(FeatureName::VertexColor, "USE_VC", 10, -2, FeatureName::None);
    add(FeatureName::MainTexture, "USE_TEXTURE", 50, -3, FeatureName::None);
    add(FeatureName::NormalMap, "USE_BUMPMAP", 100, 50, FeatureName::None);
    add(FeatureName::CubemapReflection, "USE_REFLECTIONS", 50, 30, FeatureName::None);
    add(FeatureName::SkyboxReflection, "USE_SKYBOX", 40, 30, FeatureName::None);
}

const Manager::ShaderFeature* Manager::Find(FeatureName featureName) const {
    auto found = shaderFeatures.find(featureName);
    return found == shaderFeatures.end() ? nullptr : &found->second;
}

// Sums what the material asks for, not what is used, so the result does not shrink after
// OptimizeToLod.
int Manager::MaxCurrentLod() const {
    int total = 0;
    for (const auto& [name, feature] : shaderFeatures)
        if (feature.isEnabled) total += feature.lodImpact;
    return total;
}

// Lighting features have no bit in the mask, so they give false here; their choice comes from
// "_LightMode".
bool Manager::GetFeatureToggleValue(FeatureName featureName) const {
    const int bit = static_cast<int>(UniversalShaderUtility::NameToFlag(featureName));
    return bit != 0 && (static_cast<int>(featureFlags) & bit) != 0;
}

// Changes the mask and the material's copy of it, but not isEnabled or isUsed, which follow at the
// next ReadFeatures. Color and VertexColor share a bit, as do the two reflections, so switching
// one switches its partner. With mask 7, turning NormalMap (4) off gives 3.
void Manager::SetFeatureToggleValue(FeatureName featureName, bool state) {
    const int bit = static_cast<int>(UniversalShaderUtility::NameToFlag(featureName));
    const int mask = static_cast<int>(featureFlags);
    featureFlags = static_cast<FeatureFlags>(state ? mask | bit : mask & ~bit);
    if (currentMaterial) currentMaterial->SetFloat("_FeatureMask", static_cast<float>(featureFlags));
}

bool Manager::IsFeatureEnabled(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    return feature && feature->isEnabled;
}

bool Manager::IsFeatureUsed(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    return feature && feature->isUsed;
}

int Manager::GetFeatureLodImpact(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    return feature ? feature->lodImpact : 0;
}

int Manager::GetFeatureQualityImpact(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    return feature ? feature->qualityImpact : 0;
}

int Manager::GetFeatureQualitySortingValue(FeatureName featureName) const {
    const int quality = GetFeatureQualityImpact(featureName);
    // Lifts essential features above the removable ones: -1 becomes 100 and -3 becomes 300, while
    // 70 stays 70. OptimizeToLod sorts by the raw impact instead.
    return quality > 0 ? quality : quality * -100;
}

// What is saved by taking the fallback: 130 - 120 = 10 for Blinn-Phong and 140 - 120 = 20 for
// Oren-Nayar. Without a fallback the answer is 0, not the full cost.
int Manager::GetFallbackLodDifference(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    if (!feature || feature->fallbackFeature == FeatureName::None) return 0;
    return feature->lodImpact - GetFeatureLodImpact(feature->fallbackFeature);
}

void Manager::Enable(FeatureName featureName, bool state) {
    ShaderFeature& feature = shaderFeatures[featureName];
    feature.isEnabled = state;
    // Use starts out equal to the request, which also clears a fallback mark left by the previous
    // material.
    feature.isUsed = state;
}

void Manager::UpdateMaterialInstance(engine::Material& material) {
    // Stored without ownership; later calls with a null material write through this pointer, so
    // the material must still exist then.
    currentMaterial = &material;
    ReadFeatures(&material);
    OptimizeToLod(material.GetInt("_LodLimit"));
}

void Manager::ReadFeatures(engine::Material* material) {
    if (!material) material = currentMaterial;
    if (!material) return;
    featureFlags = static_cast<FeatureFlags>(material->GetInt("_FeatureMask"));
    blendMode = static_cast<UniversalShaderUtility::BlendMode>(material->GetInt("_BlendMode"));
    const int light = material->GetInt("_LightMode");
    const int colorMode = material->GetInt("_ColorMode");
    const int reflection = material->GetInt("_ReflMode");
    const int mask = static_cast<int>(featureFlags);
    auto has = [mask](FeatureFlags flag) { return (mask & static_cast<int>(flag)) != 0; };

    // At most one lighting model matches; a value outside 0 to 4 enables none.
    Enable(FeatureName::LightingUnlit, light == 0);
    Enable(FeatureName::LightingVertexLit, light == 1);
    Enable(FeatureName::LightingLambert, light == 2);
    Enable(FeatureName::LightingBlinnPhong, light == 3);
    Enable(FeatureName::LightingOrenNayar, light == 4);
    // A pure white tint counts as no colour, which spares the feature's cost.
    Enable(FeatureName::Color,
           colorMode == 0 && material->color() != engine::Color(1.0f) && has(FeatureFlags::Color));
    Enable(FeatureName::VertexColor, colorMode == 1 && has(FeatureFlags::Color));
    Enable(FeatureName::MainTexture, material->GetTexture("_MainTex") && has(FeatureFlags::MainTexture));
    // Needs a lighting model other than unlit and vertex-lit, since neither of those evaluates
    // light per pixel.
    Enable(FeatureName::NormalMap,
           material->GetTexture("_BumpMap") && light != 0 && light != 1 && has(FeatureFlags::NormalMap));
    // Both reflection kinds depend on the same mask bit and "_ReflMode" picks between them. Only
    // the cubemap needs a texture on the material.
    Enable(FeatureName::CubemapReflection,
           reflection == 0 && material->GetTexture("_Cube") && has(FeatureFlags::CubeReflection));
    Enable(FeatureName::SkyboxReflection, reflection == 1 && has(FeatureFlags::CubeReflection));
}

// Expects the flags left by ReadFeatures. If the essential features alone exceed the limit, they
// are kept and the total stays above it.
void Manager::OptimizeToLod(int maximumLod) {
    std::vector<FeatureName> enabled;
    int total = 0;
    for (const auto& [name, feature] : shaderFeatures)
        if (feature.isEnabled) {
            enabled.push_back(name);
            total += feature.lodImpact;
        }
    if (total <= maximumLod) {
        for (FeatureName name : enabled) shaderFeatures[name].isUsed = true;
        return;
    }
    // Ascending impact puts the essential negatives first and the smallest quality loss next. The
    // sort is stable, so equal impacts keep the map's FeatureName order.
    std::stable_sort(enabled.begin(), enabled.end(), [this](FeatureName a, FeatureName b) {
        return GetFeatureQualityImpact(a) < GetFeatureQualityImpact(b);
    });
    bool withinBudget = false;
    for (FeatureName name : enabled) {
        ShaderFeature& feature = shaderFeatures[name];
        // With Blinn-Phong 130, normal map 100, texture 50, cubemap 50 and colour 10 the total is
        // 340. At a limit of 200 the cubemap goes (290), then the normal map (190), and
        // Blinn-Phong stays. At 185 it is also replaced by Lambert, giving 180.
        if (withinBudget || feature.qualityImpact < 0) {
            feature.isUsed = true;
            continue;
        }
        feature.isUsed = false;
        int saving = feature.lodImpact;
        if (feature.fallbackFeature != FeatureName::None) {
            ShaderFeature& fallback = shaderFeatures[feature.fallbackFeature];
            // The fallback is used without being enabled, so isUsed alone decides the keywords.
            fallback.isUsed = true;
            saving -= fallback.lodImpact;
        }
        total -= saving;
        withinBudget = total <= maximumLod;
    }
}

// Writes the state of the last material read, so passing a different one would give it that
// material's features.
void Manager::SetAllKeywords(engine::Material* material) {
    if (!material) material = currentMaterial;
    if (!material) return;
    UniversalShaderUtility::SetupMaterialWithBlendMode(*material, blendMode);
    // Walks the enum by value, which relies on the names after None being consecutive. Unused
    // features are disabled explicitly, to clear keywords left by an earlier, larger budget.
    for (int value = static_cast<int>(FeatureName::LightingUnlit); value <= static_cast<int>(FeatureName::SkyboxReflection);
         ++value) {
        const ShaderFeature* feature = Find(static_cast<FeatureName>(value));
        if (!feature) continue;
        if (feature->isUsed) material->EnableKeyword(feature->shaderKeyword);
        else material->DisableKeyword(feature->shaderKeyword);
    }
    // The mask is the requested one, not the trimmed one, so a later pass with a higher limit can
    // bring dropped features back.
    material->SetFloat("_FeatureMask", static_cast<float>(featureFlags));
}

} // namespace Tarvik
