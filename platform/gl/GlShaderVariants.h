#pragma once

#include "platform/gl/GlShaderProgram.h"
#include "platform/gl/GlShaderSources.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// The "CustomMobile/Universal" surface shader, compiled once per keyword set it meets.
//
// Keywords: one lighting model of LIGHTING_UNLIT, LIGHTING_VERTEXLIT (per-vertex Lambert),
// LIGHTING_LAMBERT, LIGHTING_BLINNPHONG (plus a specular highlight) or LIGHTING_ORENNAYAR (rough
// diffuse, "_Roughness"); USE_COLOR tints by "_Color", USE_VC by the vertex colour, USE_TEXTURE samples
// "_MainTex"; USE_BUMPMAP bends the normal by the tangent-space normal map "_BumpMap";
// USE_REFLECTIONS mirrors the cube map "_Cube", USE_SKYBOX the camera's sky gradient (both by
// "_Reflectivity", more at grazing angles); _ALPHATEST_ON discards below "_Cutoff";
// _ALPHAPREMULTIPLY_ON multiplies the colour by its alpha for (One, OneMinusSrcAlpha) blending.
// A material with none of these keywords is drawn as Lambert tinted by "_Color". Unknown keywords
// (_ALPHABLEND_ON among them: plain blending needs no shader code) are ignored, so they never cost a
// compile.
class GlShaderVariants {
public:
    using Key = std::uint32_t;
    // Added to a material's key for the variant that draws instances (see GlShaderSources).
    static constexpr Key instancedBit = 1u << 16;

    explicit GlShaderVariants(std::string_view version = GlShaderSources::desktopVersion)
        : versionLine(version) {}

    static Key KeyOf(const std::set<std::string, std::less<>>& keywords);
    // The "#define" names of a key, space-separated.
    static std::string Defines(Key key);

    // The program for a key, compiled on first use; null when it does not compile (logged once).
    GlShaderProgram* Get(Key key);
    // Compiles every key not compiled yet, all started before any is waited for (see
    // GlShaderProgram::Start). Returns how many were new.
    int Prepare(const std::set<Key>& keys);
    int compiledCount() const { return static_cast<int>(programs.size()); }

private:
    std::unique_ptr<GlShaderProgram> Start(Key key) const;

    std::string versionLine;
    std::map<Key, std::unique_ptr<GlShaderProgram>> programs;
};

} // namespace platform
