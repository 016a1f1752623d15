/*
 * Builds the game's materials and keeps one shared instance of each named surface. Universal turns
 * a Look into shader properties and matching keywords, and small recipes such as Grass, Shiny and
 * Pavement add textures or preset looks on top. Functions without a colour parameter hold their
 * material in a function-local static, so it is made on the first call and the same pointer is
 * returned afterwards; a change made through that pointer shows wherever the material is used.
 * Lit, Unlit, Pavement, Paint and Universal make a new material on each call.
 */
#include "content/Palette.h"

#include "content/looks/GeneratedTextures.h"

#include <array>

namespace content::Palette {

namespace {

// Maps 0-255 channels to 0-1 with full alpha: Rgb(150, 230, 114) gives about (0.59, 0.90, 0.45,
// 1).
engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Indexed by Look::lightMode, so the order must follow the numbering of that field.
constexpr std::array<const char*, 5> lightingKeywords = {"LIGHTING_UNLIT", "LIGHTING_VERTEXLIT", "LIGHTING_LAMBERT",
                                                          "LIGHTING_BLINNPHONG", "LIGHTING_ORENNAYAR"};

// Grass: rough (Oren-Nayar), textured and normal-mapped, tiling over the world's x and z.
std::shared_ptr<engine::Material> Grass(const std::string& name, const engine::Color& color) {
    auto material = Universal(name, color, {.lightMode = 4, .featureMask = 1 | 2 | 4, .lodHigh = 300, .lodLow = 180});
    material->SetTexture("_MainTex", GeneratedTextures::Ground());
    material->SetTexture("_BumpMap", GeneratedTextures::GroundNormal());
    material->SetFloat("_WorldUv", 0.11f);
    material->SetFloat("_Roughness", 0.4f);
    material->SetFloat("_BumpScale", 1.0f);
    // Universal raises no keyword for feature bits 2 and 4, so the texture and the normal map are
    // switched on here.
    material->EnableKeyword("USE_TEXTURE");
    material->EnableKeyword("USE_BUMPMAP");
    return material;
}

// A round soft light: sprites blend it over what is behind.
std::shared_ptr<engine::Material> Glow(const std::string& name, const engine::Color& color) {
    // Uses its own sprite shader and bypasses Universal, so none of the Look properties are set on
    // it.
    auto material = std::make_shared<engine::Material>(name, "Sprites/Glow");
    material->SetColor(color);
    material->SetTexture("_MainTex", GeneratedTextures::SoftDot());
    material->SetInt("_SrcBlend", 5);
    // Blended, not added: added red washes out to white over a pale sky.
    material->SetInt("_DstBlend", 10);
    // Writes no depth, so a glow does not hide what is drawn behind it later.
    material->SetInt("_ZWrite", 0);
    material->renderQueue = 3000;
    return material;
}

// Enamelled train bodies: Blinn-Phong with the surroundings cube map.
std::shared_ptr<engine::Material> Shiny(const std::string& name, const engine::Color& color) {
    // Bit 8 with the default reflectionMode of 0 selects USE_REFLECTIONS, which is why a cube map
    // has to be supplied below.
    auto material = Universal(name, color, {.lightMode = 3, .featureMask = 1 | 8, .lodHigh = 190, .lodLow = 140});
    material->SetTexture("_Cube", GeneratedTextures::EnvironmentCube());
    material->SetFloat("_Reflectivity", 0.1f);
    return material;
}

// Flat layers of a platform, top first: what lies on top is drawn before what it covers, so the
// covered part fails the depth test instead of being shaded and then painted over.
std::shared_ptr<engine::Material> Layer(std::shared_ptr<engine::Material> material, int queue) {
    // Changes the given material in place and returns the same pointer, so pass one that no other
    // surface uses. The queue is stored both as a shader property and as renderQueue; keep the two
    // equal.
    material->SetFloat("_QueueOverride", static_cast<float>(queue));
    material->renderQueue = queue;
    return material;
}

// Lower numbers are drawn first, so the list runs from the topmost surface down: paint at 1970
// lies on pavement at 1980, and grass at 1995 comes last. A new layer needs a number between those
// of its neighbours above and below.
constexpr int paintLayer = 1970, pavementLayer = 1980, railLayer = 1985, ballastLayer = 1990, grassLayer = 1995;

} // namespace

std::shared_ptr<engine::Material> Universal(const std::string& name, const engine::Color& color, const Look& look) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor(color);
    material->SetFloat("_LightMode", static_cast<float>(look.lightMode));
    material->SetFloat("_FeatureMask", static_cast<float>(look.featureMask));
    material->SetFloat("_BlendMode", static_cast<float>(look.blendMode));
    material->SetFloat("_ReflMode", static_cast<float>(look.reflectionMode));
    material->SetFloat("_ColorMode", static_cast<float>(look.colorMode));
    // Starts at the high budget, so the material is usable before a quality level is applied.
    material->SetFloat("_LodLimit", static_cast<float>(look.lodHigh));
    material->SetFloat("_LodLimitHigh", static_cast<float>(look.lodHigh));
    material->SetFloat("_LodLimitLow", static_cast<float>(look.lodLow));
    // The remainder keeps the index inside the table: a lightMode of 5 would pick the unlit
    // keyword, although _LightMode would still hold 5.
    material->EnableKeyword(lightingKeywords[static_cast<size_t>(look.lightMode) % lightingKeywords.size()]);
    // Only bits 1 and 8 are turned into keywords. Callers that ask for a texture or normal map
    // enable USE_TEXTURE or USE_BUMPMAP themselves, once they have set the map.
    if (look.featureMask & 1) material->EnableKeyword(look.colorMode == 1 ? "USE_VC" : "USE_COLOR");
    if (look.featureMask & 8) material->EnableKeyword(look.reflectionMode == 1 ? "USE_SKYBOX" : "USE_REFLECTIONS");
    return material;
}

std::shared_ptr<engine::Material> Lit(const std::string& name, const engine::Color& color) {
    // Leaves featureMask at its default of 1, so the surface has plain colour only, and both
    // quality levels get the same budget.
    return Universal(name, color, {.lightMode = 2, .lodHigh = 130, .lodLow = 130});
}

// Flat and untextured: light worked out at the corners is the same as per pixel, for less.
std::shared_ptr<engine::Material> Pavement(const std::string& name, const engine::Color& color) {
    return Universal(name, color, {.lightMode = 1, .lodHigh = 120, .lodLow = 120});
}

std::shared_ptr<engine::Material> Unlit(const std::string& name, const engine::Color& color) {
    return Universal(name, color, {.lightMode = 0, .lodHigh = 110, .lodLow = 110});
}

std::shared_ptr<engine::Material> Paint(const std::string& name, const engine::Color& color) {
    // Reflects the sky through USE_SKYBOX, so unlike Shiny it needs no cube map.
    auto material =
        Universal(name, color, {.lightMode = 3, .featureMask = 1 | 8, .reflectionMode = 1, .lodHigh = 180, .lodLow = 130});
    material->SetFloat("_Reflectivity", 0.12f);
    material->SetFloat("_Shininess", 40.0f);
    material->SetColor("_SpecColor", {0.5f, 0.5f, 0.5f, 1.0f});
    return material;
}

std::shared_ptr<engine::Material> BlobShadow() {
    static const auto material = [] {
        // The colour's alpha of 0.42 limits how dark the shadow gets; the soft dot texture shapes
        // its edge.
        auto shadow = Universal("BlobShadow", {0.0f, 0.02f, 0.06f, 0.42f},
                                {.lightMode = 0, .featureMask = 1 | 2, .blendMode = 2, .lodHigh = 160, .lodLow = 160});
        shadow->SetTexture("_MainTex", GeneratedTextures::SoftDot());
        shadow->EnableKeyword("USE_TEXTURE");
        // Faded, but queued before the blended (3000 on), which are drawn one at a time back to front:
        // here all shadows of a frame share one instanced draw.
        shadow->SetFloat("_QueueOverride", 2900.0f);
        shadow->SetInt("_SrcBlend", 5);
        shadow->SetInt("_DstBlend", 10);
        shadow->SetInt("_ZWrite", 0);
        // Comes after the flat layers (1970 to 1995) and the lot's rim (2450), so the shadow
        // blends over ground that is already drawn.
        shadow->renderQueue = 2900;
        return shadow;
    }();
    return material;
}

std::shared_ptr<engine::Material> Ground() {
    static const auto material = Layer(Grass("Ground", Rgb(150, 230, 114)), grassLayer);
    return material;
}

std::shared_ptr<engine::Material> GroundEdge() {
    // Not passed through Layer, so it keeps the queue Universal leaves it with. It has to be a
    // material of its own, since Ground's is pinned to grassLayer.
    static const auto material = Grass("GroundEdge", Rgb(122, 192, 96));
    return material;
}

std::shared_ptr<engine::Material> Road() {
    static const auto material = Layer(Pavement("Road", Rgb(74, 78, 90)), pavementLayer);
    return material;
}

std::shared_ptr<engine::Material> RoadLine() {
    static const auto material = Layer(Unlit("RoadLine", Rgb(245, 245, 235)), paintLayer);
    return material;
}

std::shared_ptr<engine::Material> Ballast() {
    static const auto material = [] {
        // Mask 1 | 2 asks for colour and texture but no normal map, which lets the budgets stay
        // below those of Grass at high quality: 200 against 300.
        auto ballast = Universal("Ballast", Rgb(176, 150, 124), {.lightMode = 4, .featureMask = 1 | 2, .lodHigh = 200, .lodLow = 180});
        ballast->SetTexture("_MainTex", GeneratedTextures::Ballast());
        ballast->SetFloat("_WorldUv", 0.45f);
        ballast->SetFloat("_Roughness", 0.9f);
        ballast->EnableKeyword("USE_TEXTURE");
        return Layer(ballast, ballastLayer);
    }();
    return material;
}

std::shared_ptr<engine::Material> Steel() {
    static const auto material = [] {
        auto steel = Universal("Steel", Rgb(190, 196, 206),
                               {.lightMode = 3, .featureMask = 1 | 8, .reflectionMode = 1, .lodHigh = 180, .lodLow = 140});
        steel->SetFloat("_Reflectivity", 0.35f);
        return Layer(steel, railLayer);
    }();
    return material;
}

std::shared_ptr<engine::Material> Lot() {
    static const auto material = Layer(Pavement("Lot", Rgb(98, 104, 118)), pavementLayer);
    return material;
}

std::shared_ptr<engine::Material> LotLine() {
    static const auto material = Layer(Unlit("LotLine", Rgb(250, 214, 64)), paintLayer);
    return material;
}

std::shared_ptr<engine::Material> LotMargin() {
    static const auto material = [] {
        // Cut-out rather than faded: _ALPHATEST_ON drops the gaps between dashes, so no blend
        // factors are set here.
        auto line = Universal("LotMargin", Rgb(250, 214, 64), {.lightMode = 0, .featureMask = 1 | 2, .blendMode = 1, .lodHigh = 160, .lodLow = 160});
        line->SetTexture("_MainTex", GeneratedTextures::Dashes());
        line->EnableKeyword("USE_TEXTURE");
        line->EnableKeyword("_ALPHATEST_ON");
        line->renderQueue = 2450;
        return line;
    }();
    return material;
}

std::shared_ptr<engine::Material> BarrierPost() {
    // The same look values as Pavement gives, without a place in the layer order.
    static const auto material = Universal("BarrierPost", Rgb(60, 60, 66), {.lightMode = 1, .lodHigh = 120, .lodLow = 120});
    return material;
}

std::shared_ptr<engine::Material> BarrierArm() {
    static const auto material = Lit("BarrierArm", Rgb(236, 64, 52));
    return material;
}

std::shared_ptr<engine::Material> GlowRed() {
    static const auto material = Glow("GlowRed", Rgb(255, 48, 40));
    return material;
}

std::shared_ptr<engine::Material> GlowGreen() {
    static const auto material = Glow("GlowGreen", Rgb(64, 255, 96));
    return material;
}


std::shared_ptr<engine::Material> Wagon(int trainType) {
    // All four are built together on the first call, whichever type is asked for.
    static const std::array<std::shared_ptr<engine::Material>, 4> wagons = {
        Shiny("Wagon0", Rgb(66, 133, 244)), Shiny("Wagon1", Rgb(250, 160, 40)), Shiny("Wagon2", Rgb(171, 71, 188)),
        Shiny("Wagon3", Rgb(38, 198, 218))};
    // Types beyond 3 wrap around, so 5 gives Wagon1. Locomotive uses the same remainder, which
    // keeps engine and wagons of one type in matching slots.
    return wagons[static_cast<size_t>(trainType) % wagons.size()];
}

std::shared_ptr<engine::Material> Locomotive(int trainType) {
    static const std::array<std::shared_ptr<engine::Material>, 4> locomotives = {
        Shiny("Loco0", Rgb(30, 70, 160)), Shiny("Loco1", Rgb(200, 60, 30)), Shiny("Loco2", Rgb(90, 30, 120)),
        Shiny("Loco3", Rgb(0, 120, 140))};
    return locomotives[static_cast<size_t>(trainType) % locomotives.size()];
}

} // namespace content::Palette
