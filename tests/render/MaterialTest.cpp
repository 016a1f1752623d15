/*
 * Checks a material as a store of named shader properties, together with its keywords, tags and
 * render queue. Tests write through the setters and read back by name, by another type or through
 * a shortcut, to show which calls share a slot. Reads of missing names are checked for side
 * effects too. The later tests cover the rules for fallbacks, copies and the queue value that
 * defers to the shader.
 */
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(MaterialTest, PropertiesRoundTripByName) {
    Material material("CarStoplight");
    Texture stripes{"Stripes", 2, 2, {}};
    material.SetColor("_ColorTop", {0.1f, 0.2f, 0.3f, 0.4f});
    material.SetFloat("_LodLimit", 250.5f);
    material.SetInt("_ZWrite", 1);
    material.SetTexture("_MainTex", &stripes);

    EXPECT_EQ(material.GetColor("_ColorTop"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(material.GetFloat("_LodLimit"), 250.5f);
    EXPECT_EQ(material.GetInt("_ZWrite"), 1);
    // Compared by address: the material returns the pointer it was given.
    EXPECT_EQ(material.GetTexture("_MainTex"), &stripes);
    // "_Color" was not set in this test; a new material already has it.
    for (const char* name : {"_ColorTop", "_LodLimit", "_ZWrite", "_MainTex", "_Color"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(material.HasProperty(name));
    }
    EXPECT_EQ(material.shader, "CustomMobile/Universal");
    EXPECT_EQ(material.renderQueue, 2000);
}

TEST(MaterialTest, MissingPropertiesReadAsZeroAndAreNotCreated) {
    Material material;
    EXPECT_EQ(material.GetColor("_ColorBot"), Color(0.0f));
    EXPECT_EQ(material.GetFloat("_FeatureMask"), 0.0f);
    EXPECT_EQ(material.GetInt("_BlendMode"), 0);
    EXPECT_EQ(material.GetTexture("_BumpMap"), nullptr);
    // Checked after the reads above on purpose: a lookup that inserts missing entries, as
    // operator[] on a standard map does, would make these true.
    EXPECT_FALSE(material.HasProperty("_ColorBot"));
    EXPECT_FALSE(material.HasProperty("_FeatureMask"));
    // A cleared texture slot still exists: "has the property, has no texture".
    material.SetTexture("_Cube", nullptr);
    EXPECT_TRUE(material.HasProperty("_Cube"));
    EXPECT_EQ(material.GetTexture("_Cube"), nullptr);
}

TEST(MaterialTest, MainColourStartsWhiteAndIsTheColorProperty) {
    Material material;
    EXPECT_EQ(material.color(), Color(1.0f));
    // Writes through the shortcut and reads by name, then the other way round, which rules out a
    // separately stored main colour.
    material.SetColor(Color(0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(material.GetColor("_Color"), Color(0.5f, 0.0f, 0.0f, 1.0f));
    material.SetColor("_Color", Color(0.0f, 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(material.color(), Color(0.0f, 0.25f, 0.0f, 1.0f));
}

struct NumberCase {
    const char* name;
    float stored;
    int asInt;
};

// Content may write a mode as a float that code reads as an int, or the other way round.
TEST(MaterialTest, FloatsAndIntsShareOneSlotAndTruncateTowardsZero) {
    // Truncation takes -2.9 to -2, where rounding down would give -3. Converting 1e20 straight to
    // int is undefined in C++, so values out of range have to be clamped to the int limits. The
    // lowest int is written as a subtraction because 2147483648 is not an int literal.
    const NumberCase cases[] = {
        {"whole", 3.0f, 3},
        {"fraction", 2.9f, 2},
        {"negative fraction", -2.9f, -2},
        {"huge", 1e20f, 2147483647},
        {"huge negative", -1e20f, -2147483647 - 1},
    };
    Material material;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One name is rewritten for each row, so a stale int left from the previous row would
        // show.
        material.SetFloat("_Mode", c.stored);
        EXPECT_EQ(material.GetInt("_Mode"), c.asInt);
    }
    material.SetInt("_Mask", 16777217); // 2^24 + 1: a float slot would round it
    EXPECT_EQ(material.GetInt("_Mask"), 16777217);
    // The opposite direction: stored as an int, read as a float.
    material.SetInt("_SrcBlend", 5);
    EXPECT_FLOAT_EQ(material.GetFloat("_SrcBlend"), 5.0f);
}

TEST(MaterialTest, KeywordsAreASortedSetWithoutDuplicates) {
    Material material;
    material.EnableKeyword("USE_TEXTURE");
    material.EnableKeyword("LIGHTING_LAMBERT");
    material.EnableKeyword("USE_TEXTURE");
    material.EnableKeyword("USE_COLOR");
    material.DisableKeyword("USE_COLOR");
    // Disabling a keyword that is not enabled has no effect.
    material.DisableKeyword("NEVER_ENABLED");

    EXPECT_TRUE(material.IsKeywordEnabled("USE_TEXTURE"));
    EXPECT_FALSE(material.IsKeywordEnabled("USE_COLOR"));
    std::vector<std::string> listed(material.keywords().begin(), material.keywords().end());
    // USE_TEXTURE was enabled first but is listed second, so the list depends on which keywords
    // are on and not on the order of enabling.
    EXPECT_EQ(listed, (std::vector<std::string>{"LIGHTING_LAMBERT", "USE_TEXTURE"}));
}

TEST(MaterialTest, OverrideTagsFallBackWhenMissingOrCleared) {
    Material material;
    EXPECT_EQ(material.GetTag("RenderType", "Opaque"), "Opaque");
    material.SetOverrideTag("RenderType", "Transparent");
    EXPECT_EQ(material.GetTag("RenderType", "Opaque"), "Transparent");
    // An empty value acts as removal: the caller's fallback applies again, and without a fallback
    // the result is an empty string.
    material.SetOverrideTag("RenderType", "");
    EXPECT_EQ(material.GetTag("RenderType", "Opaque"), "Opaque");
    EXPECT_EQ(material.GetTag("RenderType"), "");
}

TEST(MaterialTest, ACopyIsIndependentOfItsSource) {
    Material shared("Coin");
    shared.SetColor(Color(1.0f));
    shared.EnableKeyword("USE_COLOR");
    shared.SetOverrideTag("RenderType", "Transparent");
    shared.renderQueue = RenderQueue::transparent;

    // Each kind of content is then changed on the copy and read back from the source, so sharing
    // any of these containers between the two would fail.
    Material copy = shared;
    copy.SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
    copy.DisableKeyword("USE_COLOR");
    copy.SetOverrideTag("RenderType", "");
    copy.renderQueue = RenderQueue::geometry;

    EXPECT_EQ(shared.color(), Color(1.0f));
    EXPECT_TRUE(shared.IsKeywordEnabled("USE_COLOR"));
    EXPECT_EQ(shared.GetTag("RenderType"), "Transparent");
    EXPECT_EQ(shared.renderQueue, 3000);
    EXPECT_EQ(copy.name, "Coin");
}

TEST(MaterialTest, NegativeRenderQueueMeansTheShadersOwn) {
    Material material;
    // A negative value is a marker and not a position in the draw order; effectiveRenderQueue
    // resolves it, here to geometry. An explicit value is returned as it is.
    material.renderQueue = -1;
    EXPECT_EQ(material.effectiveRenderQueue(), RenderQueue::geometry);
    material.renderQueue = RenderQueue::alphaTest;
    EXPECT_EQ(material.effectiveRenderQueue(), 2450);
}

} // namespace
} // namespace engine
