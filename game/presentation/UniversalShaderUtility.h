#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Material;
}

namespace Tarvik {

// Reads the settings of a "CustomMobile/Universal" material, keeps only the features its
// level-of-detail budget allows, and writes keywords, blend set-up and feature mask back.
class UniversalShaderUtility {
public:
    enum class BlendMode : std::int32_t { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };
    enum class LightingMode : std::int32_t { Unlit = 0, VertexLit = 1, Lambert = 2, BlinnPhong = 3, OrenNayar = 4 };
    enum class ColorMode : std::int32_t { Custom = 0, Vertex = 1 };
    enum class ReflectionSource : std::int32_t { Cubemap = 0, Skybox = 1 };
    // A bit mask; combine through the integer values.
    enum class FeatureFlags : std::int32_t { None = 0, Color = 1, MainTexture = 2, NormalMap = 4, CubeReflection = 8 };
    enum class FeatureName : std::int32_t {
        None = 0,
        LightingUnlit = 1,
        LightingVertexLit = 2,
        LightingLambert = 3,
        LightingBlinnPhong = 4,
        LightingOrenNayar = 5,
        Color = 6,
        VertexColor = 7,
        MainTexture = 8,
        NormalMap = 9,
        CubemapReflection = 10,
        SkyboxReflection = 11,
    };

    class ShaderFeatureManager;

    static constexpr std::string_view ShaderName = "CustomMobile/Universal";

    // The shared manager, made on first use.
    static ShaderFeatureManager& FeatureManager();
    static FeatureFlags NameToFlag(FeatureName featureName);
    static bool IsUsingMobileUniversalShader(const engine::Material& material);
    static bool IsFeatureEnabled(const engine::Material& material, FeatureFlags flag);
    // The shared material of every renderer of the current world that uses the shader, once per renderer.
    static std::vector<engine::Material*> FindAllValidMaterials();
    static void SetupMaterialWithBlendMode(engine::Material& material, BlendMode blendMode);
};

} // namespace Tarvik
