/*
 * Holds the GLSL bodies as string literals and puts a version line and defines in front of them.
 * The bodies carry no version line, so each stage has to pass through Assemble or be given one
 * before it compiles. A vertex and a fragment body work together through outputs and inputs of the
 * same name and type, and the surface pair also has to be built with the same defines, since
 * USE_BUMPMAP adds a varying on both sides.
 */
#include "platform/gl/GlShaderSources.h"

namespace platform {

// The version line comes first because GLSL allows nothing but comments and white space before it.
// Defines are cut at spaces: "USE_VC INSTANCED" gives the pieces 0 to 6 and 7 to 16, then start
// becomes 17 and the loop ends.
std::string GlShaderSources::Assemble(std::string_view version, std::string_view defines,
                                      std::string_view body) {
    std::string text(version);
    size_t start = 0;
    while (start < defines.size()) {
        size_t end = defines.find(' ', start);
        if (end == std::string_view::npos) end = defines.size();
        // Doubled, leading or trailing spaces give empty pieces, which are skipped, as a #define
        // without a name would not compile.
        if (end > start) text += "#define " + std::string(defines.substr(start, end - start)) + " 1\n";
        start = end + 1;
    }
    text += body;
    return text;
}

// Places a vertex in the world and prepares what the fragment stage needs. A mat4 attribute fills
// four locations, which is why the tangent sits at 8. The cofactor matrix stands in for the
// inverse transpose: a scale of (2, 1, 1) gives (1, 2, 2), twice the exact (0.5, 1, 1), and the
// normalise removes the factor. The tangent loses its part along the normal so that the two stay
// at right angles after uneven scaling.
std::string_view GlShaderSources::UniversalVertex() {
    // Fog from 10 to 50 at distance 20 keeps (50 - 20) / 40 = 0.75 of the colour. The floor of
    // 0.0001 avoids a division by zero when start and end are equal.
    return R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
#ifdef INSTANCED
// One placement per instance, in locations 4 to 7 (a column each).
layout(location = 4) in mat4 aModel;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
// xyz along the texture's u, w the handedness of v.
layout(location = 8) in vec4 aTangent;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection; // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uWorldUv; // above 0: uvs from the world's x and z at this many repeats per unit
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vVertexLight;
out float vFogKeep; // 1 where fog leaves the colour as it is
uniform vec3 uCameraPosition;
uniform float uFogStart;
uniform float uFogEnd;
#ifdef USE_BUMPMAP
out vec4 vTangent;
#endif
void main() {
#ifdef INSTANCED
    mat4 model = aModel;
    // The inverse transpose up to scale, which normalising drops: the cofactors, turned round for a
    // mirroring placement. Much cheaper per vertex than an inverse.
    mat3 m = mat3(aModel);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    mat3 normalMatrix = cofactors * sign(dot(m[0], cofactors[0]));
#else
    mat4 model = uModel;
    mat3 normalMatrix = uNormalMatrix;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = normalize(normalMatrix * aNormal);
    vColor = aColor;
    vUv = uWorldUv > 0.0 ? world.xz * uWorldUv : aUv;
#ifdef USE_BUMPMAP
    vec3 tangent = uWorldUv > 0.0 ? vec3(1.0, 0.0, 0.0) : mat3(model) * aTangent.xyz;
    vTangent = vec4(normalize(tangent - vNormal * dot(vNormal, tangent)), uWorldUv > 0.0 ? 1.0 : aTangent.w);
#endif
    vVertexLight = uAmbient + uLightColor * max(dot(vNormal, uLightDirection), 0.0);
    // Linear fog by distance, worked out at the corners: across a triangle it hardly bends.
    vFogKeep = clamp((uFogEnd - length(uCameraPosition - world.xyz)) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
    gl_Position = uViewProjection * world;
}
)";
}

// Works in a fixed order: albedo, alpha test, normal, lighting, reflection, fog, then
// premultiplying. Fog follows reflection so that mirrored light fades too, and premultiplying
// comes last so that alpha scales the fog colour as well. LIGHTING_LAMBERT is not tested by name:
// it is what remains when vertex-lit, Oren-Nayar and unlit are ruled out, and Blinn-Phong adds its
// highlight on top of it.
std::string_view GlShaderSources::UniversalFragment() {
    // With a reflectivity of 0.2 the mirrored share is 0.2 head-on and 0.2 + 0.8 * 0.5^5 = 0.225
    // where normal and eye direction have a dot product of 0.5. The step turns reflection off at
    // reflectivity 0, where grazing views would otherwise still mirror. The cube map wins when
    // both reflection defines are set. In OrenNayar a roughness of 0 gives a = 1 and b = 0, which
    // is plain Lambert.
    return R"(precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vVertexLight;
in float vFogKeep;
#ifdef USE_BUMPMAP
in vec4 vTangent;
uniform sampler2D uBumpMap;
uniform float uBumpScale;
#endif
#ifdef USE_REFLECTIONS
uniform samplerCube uCube;
#endif
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uSpecColor;
uniform float uShininess;
uniform float uRoughness;
uniform float uReflectivity;
uniform float uCutoff;
uniform vec4 uSkyTop;
uniform vec4 uSkyBot;
uniform float uFogOn;
uniform vec4 uFogColor;
layout(location = 0) out vec4 fragColor;

// Rough surfaces (cloth, dirt, grass) scatter light back towards the light: brighter than Lambert
// where light and eye are on one side, flatter at grazing angles. The form without trigonometry.
float OrenNayar(vec3 normal, vec3 toLight, vec3 toEye, float roughness) {
    float s2 = roughness * roughness;
    float a = 1.0 - 0.5 * s2 / (s2 + 0.33);
    float b = 0.45 * s2 / (s2 + 0.09);
    float nl = max(dot(normal, toLight), 0.0), nv = max(dot(normal, toEye), 0.0);
    float s = dot(toLight, toEye) - nl * nv;
    float t = s > 0.0 ? max(max(nl, nv), 0.0001) : 1.0;
    return nl * (a + b * s / t);
}

void main() {
    vec4 albedo = vec4(1.0);
#ifdef USE_COLOR
    albedo *= uColor;
#endif
#ifdef USE_VC
    albedo *= vColor;
#endif
#ifdef USE_TEXTURE
    albedo *= texture(uMainTex, vUv);
#endif
#ifdef _ALPHATEST_ON
    if (albedo.a < uCutoff) discard;
#endif
    vec3 normal = normalize(vNormal);
#ifdef USE_BUMPMAP
    vec3 tangent = normalize(vTangent.xyz);
    vec3 bitangent = cross(normal, tangent) * vTangent.w;
    vec3 bump = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;
    bump.xy *= uBumpScale;
    normal = normalize(mat3(tangent, bitangent, normal) * bump);
#endif
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 lit = albedo.rgb;
#if defined(LIGHTING_VERTEXLIT)
    lit = albedo.rgb * vVertexLight;
#elif defined(LIGHTING_ORENNAYAR)
    lit = albedo.rgb * (uAmbient + uLightColor * OrenNayar(normal, uLightDirection, toEye, uRoughness));
#elif !defined(LIGHTING_UNLIT)
    float diffuse = max(dot(normal, uLightDirection), 0.0);
    lit = albedo.rgb * (uAmbient + uLightColor * diffuse);
#ifdef LIGHTING_BLINNPHONG
    vec3 halfway = normalize(uLightDirection + toEye);
    float specular = diffuse > 0.0 ? pow(max(dot(normal, halfway), 0.0), uShininess) : 0.0;
    lit += uSpecColor.rgb * uLightColor * specular;
#endif
#endif
#if defined(USE_REFLECTIONS) || defined(USE_SKYBOX)
    vec3 mirrored = reflect(-toEye, normal);
    // Grazing views reflect more, as paint and glass do.
    float fresnel = uReflectivity + (1.0 - uReflectivity) * pow(1.0 - max(dot(normal, toEye), 0.0), 5.0);
#ifdef USE_REFLECTIONS
    vec3 reflected = texture(uCube, mirrored).rgb;
#else
    vec3 reflected = mix(uSkyBot.rgb, uSkyTop.rgb, clamp(mirrored.y * 0.5 + 0.5, 0.0, 1.0));
#endif
    lit = mix(lit, reflected, clamp(fresnel, 0.0, 1.0) * step(0.0001, uReflectivity));
#endif
    lit = mix(lit, mix(uFogColor.rgb, lit, vFogKeep), uFogOn);
#ifdef _ALPHAPREMULTIPLY_ON
    fragColor = vec4(lit * albedo.a, albedo.a);
#else
    fragColor = vec4(lit, albedo.a);
#endif
}
)";
}

// There is no model matrix, so positions must already be in the space that uMatrix takes to clip
// space.
std::string_view GlShaderSources::QuadVertex() {
    return R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";
}

// The texture is sampled for every quad, so an untextured one needs a white texel to keep its
// vertex colour.
std::string_view GlShaderSources::QuadFragment() {
    return R"(precision highp float;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";
}

// Needs a draw of three vertices and no attributes. Height is 0 at the bottom edge, 1 at the top
// edge and 2 at the corner above the screen. Depth lands on the far plane, so against a buffer
// cleared to 1 the depth test must accept equal values. The corners run counter-clockwise, which
// matters if culling is on.
std::string_view GlShaderSources::GradientVertex() {
    return R"(precision highp float;
out float vHeight;
void main() {
    // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3).
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vHeight = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";
}

std::string_view GlShaderSources::GradientFragment() {
    return R"(precision highp float;
in float vHeight;
uniform vec4 uColorTop;
uniform vec4 uColorBot;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = mix(uColorBot, uColorTop, clamp(vHeight, 0.0, 1.0));
}
)";
}

// Takes brightness from the four diagonal neighbours, clamped at the frame's border, and blurs
// along the edge they reveal. With 1 in both upper and 0 in both lower ones, along is (-2, 0) and
// damp 0.0625, so the quotient of -32 is clamped to -8 pixels; the taps then lie 1.33 and 4 pixels
// to either side. In a flat area along is 0 and the pixel keeps its colour. uTexel must be one
// over the frame's size, and the frame must not be the texture being drawn into.
std::string_view GlShaderSources::EdgeSmoothingFragment() {
    return R"(precision highp float;
uniform sampler2D uFrame;
uniform vec2 uTexel;
layout(location = 0) out vec4 fragColor;

const vec3 toLuma = vec3(0.299, 0.587, 0.114);

float Luma(ivec2 p) {
    return dot(texelFetch(uFrame, p, 0).rgb, toLuma);
}

void main() {
    vec2 at = gl_FragCoord.xy * uTexel;
    // Whole pixels for the neighbourhood: fetched, not filtered, which is cheaper.
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uFrame, 0) - 1;
    float lm = Luma(p);
    float lnw = Luma(clamp(p + ivec2(-1, 1), ivec2(0), last));
    float lne = Luma(clamp(p + ivec2(1, 1), ivec2(0), last));
    float lsw = Luma(clamp(p + ivec2(-1, -1), ivec2(0), last));
    float lse = Luma(clamp(p + ivec2(1, -1), ivec2(0), last));
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    // Across the brightness change is the gradient; the edge runs at right angles to it. Scaled so
    // the shorter component is one pixel: shallow edges get long blurs, up to eight pixels.
    vec2 along = vec2((lsw + lse) - (lnw + lne), (lnw + lsw) - (lne + lse));
    float damp = max((lnw + lne + lsw + lse) * (0.25 / 8.0), 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 near = 0.5 * (texture(uFrame, at - along / 6.0).rgb + texture(uFrame, at + along / 6.0).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(uFrame, at - along * 0.5).rgb + texture(uFrame, at + along * 0.5).rgb);
    float lf = dot(far, toLuma);
    // A long blur that leaves the neighbourhood's range has crossed another edge: keep the short one.
    fragColor = vec4((lf < lo || lf > hi) ? near : far, 1.0);
}
)";
}

} // namespace platform
