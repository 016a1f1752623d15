/*
 * Turns a material's keywords into a bit key, the key into a list of defines, and the defines into
 * a shader program kept in a map. Get builds a missing program at once, while Prepare starts a
 * whole set before finishing it, so that later calls to Get find them ready.
 */
#include "platform/gl/GlShaderVariants.h"

#include "platform/gl/GlShaderSources.h"

#include <array>
#include <vector>

namespace platform {

namespace {

// Bit i of a key is keyword i.
constexpr std::array<std::string_view, 13> knownKeywords = {
    "LIGHTING_UNLIT", "LIGHTING_VERTEXLIT", "LIGHTING_LAMBERT", "LIGHTING_BLINNPHONG", "LIGHTING_ORENNAYAR",
    "USE_COLOR",      "USE_VC",             "USE_TEXTURE",      "USE_BUMPMAP",         "USE_REFLECTIONS",
    "USE_SKYBOX",     "_ALPHATEST_ON",      "_ALPHAPREMULTIPLY_ON",
};
// These masks repeat positions in knownKeywords, bits 0 to 4 being the lighting models, so
// reordering the table means changing them too.
constexpr GlShaderVariants::Key lightingBits = 0x1f;
constexpr GlShaderVariants::Key lambertBit = 1u << 2;
constexpr GlShaderVariants::Key colorBit = 1u << 5;

} // namespace

GlShaderVariants::Key GlShaderVariants::KeyOf(const std::set<std::string, std::less<>>& keywords) {
    // By the material's few keywords rather than a search of its set per known one: the draw list
    // asks for every material's key every frame.
    Key key = 0;
    for (const std::string& keyword : keywords)
        for (size_t i = 0; i < knownKeywords.size(); ++i)
            if (keyword == knownKeywords[i]) {
                key |= 1u << i;
                break;
            }
    // The tint is added only here: USE_TEXTURE alone gives 0x80 and then 0x84, Lambert without
    // USE_COLOR.
    if (key == 0) return lambertBit | colorBit;
    // No lighting keyword among the others: Lambert, as for a bare material.
    if ((key & lightingBits) == 0) key |= lambertBit;
    return key;
}

std::string GlShaderVariants::Defines(Key key) {
    std::string names;
    for (size_t i = 0; i < knownKeywords.size(); ++i)
        if (key & (1u << i)) {
            if (!names.empty()) names += ' ';
            names += knownKeywords[i];
        }
    // Bit 16 lies beyond the table's 13 bits, so the loop above cannot name it.
    if (key & instancedBit) names += names.empty() ? "INSTANCED" : " INSTANCED";
    return names;
}

std::unique_ptr<GlShaderProgram> GlShaderVariants::Start(Key key) const {
    auto program = std::make_unique<GlShaderProgram>();
    const std::string defines = Defines(key);
    program->Start("CustomMobile/Universal [" + defines + "]",
                   GlShaderSources::Assemble(versionLine, defines, GlShaderSources::UniversalVertex()),
                   GlShaderSources::Assemble(versionLine, defines, GlShaderSources::UniversalFragment()));
    return program;
}

GlShaderProgram* GlShaderVariants::Get(Key key) {
    auto found = programs.find(key);
    if (found != programs.end()) return found->second->valid() ? found->second.get() : nullptr;
    std::unique_ptr<GlShaderProgram> program = Start(key);
    GlShaderProgram* result = program->Finish() ? program.get() : nullptr;
    // A program that failed is stored as well, so the next Get answers null without compiling
    // again.
    programs.emplace(key, std::move(program));
    return result;
}

int GlShaderVariants::Prepare(const std::set<Key>& keys) {
    std::vector<GlShaderProgram*> started;
    for (Key key : keys) {
        if (programs.contains(key)) continue;
        started.push_back(programs.emplace(key, Start(key)).first->second.get());
    }
    // The results are not needed here, since Get checks valid() on each stored program.
    for (GlShaderProgram* program : started) program->Finish();
    return static_cast<int>(started.size());
}

} // namespace platform
