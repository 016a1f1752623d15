/*
 * Tests how a material's settings turn into shader keywords, and how blend modes set up a
 * material. The feature manager is shared and works on one material at a time:
 * UpdateMaterialInstance hands it a material and works out the features, then SetAllKeywords
 * applies them. Features cost points, and when the sum is over the material's limit some are
 * dropped or replaced by cheaper ones, while the author's mask stays as it was. Since the manager
 * is shared, a test has to hand over its own material before relying on the manager's state.
 */
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/presentation/ShaderFeatureManager.h"
#include "game/presentation/UniversalShaderUtility.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Tarvik::testing {
namespace {

using Utility = UniversalShaderUtility;
using Name = Utility::FeatureName;

// At namespace scope because the materials are given its address, so it has to outlive them.
const engine::Texture someTexture{"t", 1, 1, {255, 255, 255, 255}};

// The shader's settings as a material author sets them.
engine::Material Authored(int lightMode, int mask, int lodLimit, const engine::Color& color = {0.5f, 0.2f, 0.1f, 1.0f}) {
    // Light modes used here are 0 unlit, 1 vertex-lit, 2 Lambert and 3 Blinn-Phong. The mask bits
    // are 1 colour, 2 main texture, 4 normal map and 8 reflection. The whole numbers are stored as
    // floats and read back with GetInt.
    engine::Material material("m");
    material.SetFloat("_LightMode", static_cast<float>(lightMode));
    material.SetFloat("_FeatureMask", static_cast<float>(mask));
    material.SetFloat("_LodLimit", static_cast<float>(lodLimit));
    material.SetColor(color);
    return material;
}

// Blinn-Phong with colour, texture, normal map and cube reflection: 130 + 10 + 50 + 100 + 50 = 340.
engine::Material FullBlinnPhong(int lodLimit) {
    engine::Material material = Authored(3, 1 | 2 | 4 | 8, lodLimit);
    material.SetTexture("_MainTex", &someTexture);
    material.SetTexture("_BumpMap", &someTexture);
    material.SetTexture("_Cube", &someTexture);
    return material;
}

std::set<std::string, std::less<>> KeywordsAfterSetup(engine::Material& material) {
    auto& manager = Utility::FeatureManager();
    // Must come before the keywords are set, as it decides which features are in use.
    manager.UpdateMaterialInstance(material);
    manager.SetAllKeywords(&material);
    return material.keywords();
}

TEST(ShaderFeatureManager, TrimsTheCheapestLossOfQualityFirstUntilTheBudgetHolds) {
    struct Case {
        const char* name;
        int limit;
        int lodAfter; // what the used features add up to
        std::set<std::string, std::less<>> keywords;
    };
    // At 250 the reflection goes first, 340 - 50 = 290, which is still too much, so the normal map
    // follows, 290 - 100 = 190. At 100 Blinn-Phong then gives way to Lambert, which saves 10 and
    // leaves 180. Colour and texture stay even though that is over the limit.
    const Case cases[] = {
        {"everything fits", 340, 340,
         {"LIGHTING_BLINNPHONG", "USE_COLOR", "USE_TEXTURE", "USE_BUMPMAP", "USE_REFLECTIONS"}},
        {"250 drops the reflection, then the normal map", 250, 190,
         {"LIGHTING_BLINNPHONG", "USE_COLOR", "USE_TEXTURE"}},
        {"100 also falls back to Lambert and stays above", 100, 180, {"LIGHTING_LAMBERT", "USE_COLOR", "USE_TEXTURE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Material material = FullBlinnPhong(c.limit);
        EXPECT_EQ(KeywordsAfterSetup(material), c.keywords);
        auto& manager = Utility::FeatureManager();
        EXPECT_EQ(manager.MaxCurrentLod(), 340) << "the enabled features are unchanged by trimming";
        // Adds up the features left in use after trimming, whereas MaxCurrentLod above still
        // counts all that are enabled.
        int used = 0;
        for (const auto& [name, feature] : manager.shaderFeatures)
            if (feature.isUsed) used += feature.lodImpact;
        EXPECT_EQ(used, c.lodAfter);
        EXPECT_EQ(material.GetInt("_FeatureMask"), 1 | 2 | 4 | 8) << "the author's mask is written back as it was";
    }
}

TEST(ShaderFeatureManager, FeaturesNeedTheirModeTheirTextureAndTheirBit) {
    struct Case {
        const char* name;
        engine::Material material;
        Name feature;
        bool used;
    };
    // Has both the texture and the bit, so the light mode is the one thing that can rule the
    // normal map out. The limit of 1000 is far above the 340 of the fullest material here, so
    // trimming plays no part.
    engine::Material vertexLitBump = Authored(1, 4, 1000);
    vertexLitBump.SetTexture("_BumpMap", &someTexture);
    engine::Material unlitBump = Authored(0, 4, 1000);
    unlitBump.SetTexture("_BumpMap", &someTexture);
    engine::Material lambertBump = Authored(2, 4, 1000);
    lambertBump.SetTexture("_BumpMap", &someTexture);
    // White on purpose: it would earn no colour keyword, yet vertex colours must still be used.
    engine::Material vertexColours = Authored(2, 1, 1000, engine::Color(1.0f));
    vertexColours.SetFloat("_ColorMode", 1.0f);
    engine::Material skyWithoutCube = Authored(3, 8, 1000);
    skyWithoutCube.SetFloat("_ReflMode", 1.0f);
    // This one has the bit without the texture, and the next has the texture without the bit.
    engine::Material noTexture = Authored(2, 2, 1000);
    engine::Material maskOff = Authored(2, 0, 1000);
    maskOff.SetTexture("_MainTex", &someTexture);
    Case cases[] = {
        {"pure white gets no colour keyword", Authored(2, 1, 1000, engine::Color(1.0f)), Name::Color, false},
        {"a tint gets it", Authored(2, 1, 1000), Name::Color, true},
        {"vertex-lit never gets a normal map", vertexLitBump, Name::NormalMap, false},
        {"nor does unlit", unlitBump, Name::NormalMap, false},
        {"Lambert does", lambertBump, Name::NormalMap, true},
        {"vertex colours need only the bit", vertexColours, Name::VertexColor, true},
        {"the sky needs no cube map", skyWithoutCube, Name::SkyboxReflection, true},
        {"a texture feature needs its texture", noTexture, Name::MainTexture, false},
        {"and its bit", maskOff, Name::MainTexture, false},
    };
    // Not const, because the manager changes the keywords on the case's own material.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& manager = Utility::FeatureManager();
        manager.UpdateMaterialInstance(c.material);
        EXPECT_EQ(manager.IsFeatureUsed(c.feature), c.used);
        // With null the keywords go to the material handed over by the last update, as the check
        // below shows.
        manager.SetAllKeywords(nullptr);
        const std::string keyword = manager.shaderFeatures.at(c.feature).shaderKeyword;
        EXPECT_EQ(c.material.IsKeywordEnabled(keyword), c.used);
    }
}

TEST(ShaderFeatureManager, ToggleWritesTheMaskBackEvenWhenNoBitChanges) {
    engine::Material material = Authored(2, 1 | 2, 1000);
    auto& manager = Utility::FeatureManager();
    manager.UpdateMaterialInstance(material);
    // The manager keeps the mask it read at the update, so the next write puts back 3 and does not
    // build on 99.
    material.SetFloat("_FeatureMask", 99.0f); // so that a write shows
    manager.SetFeatureToggleValue(Name::LightingLambert, true);
    EXPECT_EQ(material.GetInt("_FeatureMask"), 3) << "lighting has no bit, but the mask is written";
    manager.SetFeatureToggleValue(Name::SkyboxReflection, true);
    // 3 | 8 = 11. Clearing the texture bit further down takes 2 away again and leaves 9.
    EXPECT_EQ(material.GetInt("_FeatureMask"), 3 | 8);
    EXPECT_TRUE(manager.GetFeatureToggleValue(Name::CubemapReflection)) << "both reflections share the bit";
    manager.SetFeatureToggleValue(Name::MainTexture, false);
    EXPECT_EQ(material.GetInt("_FeatureMask"), 1 | 8);
}

TEST(ShaderFeatureManager, SortingAndFallbackFigures) {
    auto& manager = Utility::FeatureManager();
    EXPECT_EQ(manager.GetFeatureQualitySortingValue(Name::MainTexture), 300);
    // Well below the main texture's figure, in keeping with the trimming above, where the normal
    // map goes and the texture stays.
    EXPECT_EQ(manager.GetFeatureQualitySortingValue(Name::NormalMap), 50);
    EXPECT_EQ(manager.GetFallbackLodDifference(Name::LightingOrenNayar), 20);
    // The same 10 points that take the trimmed material from 190 to 180. A feature with nothing
    // cheaper to fall back on gives 0, as the normal map does.
    EXPECT_EQ(manager.GetFallbackLodDifference(Name::LightingBlinnPhong), 10);
    EXPECT_EQ(manager.GetFallbackLodDifference(Name::NormalMap), 0);
    EXPECT_EQ(Utility::NameToFlag(Name::SkyboxReflection), Utility::FeatureFlags::CubeReflection);
    EXPECT_EQ(Utility::NameToFlag(Name::LightingLambert), Utility::FeatureFlags::None);
}

TEST(UniversalShaderUtility, BlendSetUpTable) {
    struct Case {
        Utility::BlendMode mode;
        const char* renderType;
        int source, destination, zWrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
    };
    // At most one of the three alpha keywords is on in a mode, and none for Opaque. Fade and
    // Transparent turn depth writing off and share a queue, but differ in source factor and
    // keyword.
    const Case cases[] = {
        {Utility::BlendMode::Opaque, "", 1, 0, 1, false, false, false, -1},
        {Utility::BlendMode::Cutout, "TransparentCutout", 1, 0, 1, true, false, false, 2450},
        {Utility::BlendMode::Fade, "Transparent", 5, 10, 0, false, true, false, 3000},
        {Utility::BlendMode::Transparent, "Transparent", 1, 10, 0, false, false, true, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Start from the opposite set-up, so every field must be written.
        engine::Material material;
        // Opaque, for example, starts from Fade, so it has to switch _ALPHABLEND_ON off and take
        // the queue from 3000 back to -1.
        Utility::SetupMaterialWithBlendMode(material, c.mode == Utility::BlendMode::Fade ? Utility::BlendMode::Cutout
                                                                                         : Utility::BlendMode::Fade);
        Utility::SetupMaterialWithBlendMode(material, c.mode);
        EXPECT_EQ(material.GetTag("RenderType"), c.renderType);
        EXPECT_EQ(material.GetInt("_SrcBlend"), c.source);
        EXPECT_EQ(material.GetInt("_DstBlend"), c.destination);
        EXPECT_EQ(material.GetInt("_ZWrite"), c.zWrite);
        EXPECT_EQ(material.IsKeywordEnabled("_ALPHATEST_ON"), c.alphaTest);
        EXPECT_EQ(material.IsKeywordEnabled("_ALPHABLEND_ON"), c.alphaBlend);
        EXPECT_EQ(material.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
        EXPECT_EQ(material.renderQueue, c.queue);
    }
    engine::Material untouched;
    // A queue value that no mode in the table sets, so any write to it would show.
    untouched.renderQueue = 1234;
    Utility::SetupMaterialWithBlendMode(untouched, static_cast<Utility::BlendMode>(7));
    EXPECT_EQ(untouched.renderQueue, 1234) << "an unknown mode leaves the material as it was";
    EXPECT_FALSE(untouched.HasProperty("_SrcBlend"));
}

TEST(UniversalShaderUtility, OtherShadersAreRefusedWithALoggedError) {
    engine::Material other("sprite", "Sprites/Default");
    // All four feature bits are set, colour included, so the refusal can only come from the shader
    // and not from a missing bit.
    other.SetFloat("_FeatureMask", 15.0f);
    engine::LogCapture capture;
    EXPECT_FALSE(Utility::IsFeatureEnabled(other, Utility::FeatureFlags::Color));
    EXPECT_TRUE(capture.ContainsError("This material doesn't use mobile universal shader!"));
    // No normal map texture is set and the limit is 0, yet the feature counts as enabled: this
    // query looks at the mask bit, not at whether the feature ends up in use.
    engine::Material universal = Authored(2, 1 | 4, 0);
    EXPECT_TRUE(Utility::IsFeatureEnabled(universal, Utility::FeatureFlags::NormalMap));
    EXPECT_FALSE(Utility::IsFeatureEnabled(universal, Utility::FeatureFlags::MainTexture));
}

} // namespace
} // namespace Tarvik::testing
