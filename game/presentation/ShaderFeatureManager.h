#pragma once

#include "game/presentation/UniversalShaderUtility.h"

#include <map>
#include <string>

namespace Tarvik {

// Per-material feature bookkeeping of the universal shader: which features the material asks for
// (isEnabled) and which of them fit its budget (isUsed). Holds the state of the last material read,
// so materials are processed one at a time.
class UniversalShaderUtility::ShaderFeatureManager {
public:
    struct ShaderFeature {
        int lodImpact = 0;
        // Negative: essential, never dropped; positive: the quality lost when dropped.
        int qualityImpact = 0;
        FeatureName fallbackFeature = FeatureName::None;
        std::string shaderKeyword;
        bool isEnabled = false;
        bool isUsed = false;
    };

    ShaderFeatureManager();

    std::map<FeatureName, ShaderFeature> shaderFeatures;
    FeatureFlags featureFlags = FeatureFlags::None;
    BlendMode blendMode = BlendMode::Opaque;
    engine::Material* currentMaterial = nullptr;

    int MaxCurrentLod() const;
    bool GetFeatureToggleValue(FeatureName featureName) const;
    void SetFeatureToggleValue(FeatureName featureName, bool state);
    bool IsFeatureEnabled(FeatureName featureName) const;
    bool IsFeatureUsed(FeatureName featureName) const;
    int GetFeatureLodImpact(FeatureName featureName) const;
    int GetFeatureQualityImpact(FeatureName featureName) const;
    int GetFeatureQualitySortingValue(FeatureName featureName) const;
    int GetFallbackLodDifference(FeatureName featureName) const;

    void UpdateMaterialInstance(engine::Material& material);
    // Null means currentMaterial.
    void ReadFeatures(engine::Material* material);
    void OptimizeToLod(int maximumLod);
    // Null means currentMaterial.
    void SetAllKeywords(engine::Material* material);

private:
    void Enable(FeatureName featureName, bool state);
    const ShaderFeature* Find(FeatureName featureName) const;
};

} // namespace Tarvik
