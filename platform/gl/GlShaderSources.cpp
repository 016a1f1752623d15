/*
 * Supplies the GLSL for the program's vertex and fragment stages as raw string literals and joins
 * a version line, defines and a body into one compilable source. The bodies come back as views of
 * static storage, so they stay valid for the whole run and cost no copy until they are assembled.
 * A body carries no version line of its own and begins with its float precision, which GLSL ES
 * fragment stages need. Stages used as a pair must agree on the names and types of their in and
 * out variables, or the program does not link.
 */
#include "platform/gl/GlShaderSources.h"

namespace platform {

// The version text must end in a newline, because the first define follows it directly. The order
// is fixed: GLSL wants the version line first, and the defines must precede the #ifdef tests in
// the body. "USE_COLOR USE_VC" gives end 9, then start 10 and end 16, so two define lines; an
// empty list adds none.
std::string GlShaderSources::Assemble(std::string_view version, std::string_view defines,
                                      std::string_view body) {
    std::string text(version);
    size_t start = 0;
    while (start < defines.size()) {
        size_t end = defines.find(' ', start);
        if (end == std::string_view::npos) end = defines.size();
        // Two spaces in a row or a leading one make end equal start; without this test they would
        // give a define with no name.
        if (end > start) text += "#define " + std::string(defines.substr(start, end - start)) + " 1\n";
        start = end + 1;
    }
    text += body;
    return text;
}

// A mat4 attribute fills four locations, which is why the tangent sits at 8 in both variants. The
// cofactor matrix equals the inverse transpose times the determinant: a scale of (2,1,1) turns
// normal (1,1,0) into (1,2,0), the same direction as the exact (0.5,1,0). The sign factor is the
// determinant's sign, so a mirroring placement does not flip its normals. The uniforms that the
// fragment stage declares too, such as uLightDirection and uCameraPosition, must keep the same
// type and precision in both.
std::string_view GlShaderSources::UniversalVertex() {
    // Fog from 10 to 50 at distance 20 keeps (50 - 20) / 40 = 0.75 of the colour; the 0.0001 floor
    // avoids a division by zero when start and end are equal. The tangent loses its part along the
    // normal before it is normalised, so the two stay at right angles under uneven scale.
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

// The steps depend on their order: albedo, alpha test, normal, light, reflection, fog, then
// premultiplying, so that fog is scaled by alpha as well. Lambert is the fallback of the lighting
// chain and LIGHTING_LAMBERT itself is not tested. If several lighting defines are set, VERTEXLIT
// wins, then ORENNAYAR, then UNLIT. Vertex lighting was computed from the unbent normal, so there
// a bump map shows only in reflections. An alpha equal to uCutoff is kept, as the test is strictly
// below.
std::string_view GlShaderSources::UniversalFragment() {
    // With uReflectivity 0.2 the mirror share is 0.2 seen head on, 0.225 at a cosine of 0.5 and 1
    // at grazing angles. The step factor is needed because a reflectivity of 0 would otherwise
    // still mirror at the rim. At roughness 0 OrenNayar has a = 1 and b = 0, which is plain
    // Lambert.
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

// uMatrix takes positions straight to clip space, so any placement of a quad must already be in
// its vertices or in that matrix.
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

// The texture is sampled for each fragment and no define switches it off; an untextured quad
// therefore needs a white texture bound to keep its vertex colour.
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

// aShape holds the half size in xy, a corner radius or rim strength in z and the margin in w. With
// half size (50,20) and margin 2, uv (1,1) maps to vPoint (52,22), so the quad's corners must
// already include the margin and its uvs must run from 0 to 1. aKind has to be equal at all
// corners, or interpolation would yield other kinds in between.
std::string_view GlShaderSources::ShapeVertex() {
    return R"(precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aKind;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vUv;
out vec4 vShape;
out float vKind;
out vec2 vPoint;
void main() {
    vColor = aColor;
    vUv = aUv;
    vShape = aShape;
    vKind = aKind;
    // Pixels from the shape's centre: the quad spans the shape and its margin.
    vPoint = (aUv - 0.5) * 2.0 * (aShape.xy + aShape.w);
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";
}

// Kind 0 is a plain quad, 1 a rounded box, 2 a shadow, and from 10 on kind - 10 picks the icon,
// with the hand for numbers not listed. The shapes are signed distances: min joins two, max
// intersects them, and max with a negated one cuts it out. Coverage 0.5 - d makes a one-pixel
// edge: 1 at d = -0.5, 0.5 on the outline, 0 at 0.5. Icon distances are multiplied by unit again
// so that this holds in pixels at any size.
std::string_view GlShaderSources::ShapeFragment() {
    // The texture is read before the branches on kind, since the implicit derivatives it needs are
    // undefined inside non-uniform control flow. A shadow with margin 10 fades from d = -6 to 10
    // and is half gone at 2.
    return R"(precision highp float;
in vec4 vColor;
in vec2 vUv;
in vec4 vShape;
in float vKind;
in vec2 vPoint;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;

float Box(vec2 p, vec2 extent, float r) {
    vec2 q = abs(p) - extent + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Capsule(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0)) - r;
}
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c, v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)), vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
// Icons in units of the shape's smaller half side (-1..1), negative inside.
float Icon(int icon, vec2 q) {
    if (icon == 0) return length(q) - 1.0;                        // disc
    if (icon == 1) return abs(length(q) - 0.84) - 0.14;           // ring
    if (icon == 2) return Triangle(q, vec2(-0.5, -0.75), vec2(-0.5, 0.75), vec2(0.8, 0.0)) - 0.06; // play
    if (icon == 3) return max(length(q) - 1.0, -(abs(length(q) - 0.72) - 0.07)); // coin: a disc with a groove
    if (icon == 4) {                                              // sound: a speaker and two waves
        float body = Box(q - vec2(-0.55, 0.0), vec2(0.2, 0.25), 0.05);
        float cone = Triangle(q, vec2(-0.45, 0.0), vec2(-0.05, 0.62), vec2(-0.05, -0.62));
        vec2 w = q - vec2(-0.1, 0.0);
        float open = Box(w - vec2(0.65, 0.0), vec2(0.6, 0.9), 0.0);
        float wave1 = max(abs(length(w) - 0.42) - 0.08, max(open, -w.x + abs(w.y) * 0.9));
        float wave2 = max(abs(length(w) - 0.78) - 0.08, max(open, -w.x + abs(w.y) * 0.9));
        return min(min(body, cone), min(wave1, wave2));
    }
    if (icon == 5) {                                              // vibration: a phone between shakes
        float phone = abs(Box(q, vec2(0.34, 0.62), 0.12)) - 0.07;
        float screen = Box(q - vec2(0.0, -0.46), vec2(0.08, 0.04), 0.04);
        vec2 a = vec2(abs(q.x), q.y);
        float near = Box(a - vec2(0.6, 0.0), vec2(0.05, 0.3), 0.05);
        float far = Box(a - vec2(0.82, 0.0), vec2(0.05, 0.17), 0.05);
        return min(min(phone, screen), min(near, far));
    }
    if (icon == 6) {                                              // garage: a roof over a slatted door
        float body = Box(q - vec2(0.0, -0.3), vec2(0.72, 0.5), 0.06);
        float roof = Triangle(q, vec2(-0.98, 0.12), vec2(0.98, 0.12), vec2(0.0, 0.88)) - 0.04;
        float door = Box(q - vec2(0.0, -0.5), vec2(0.42, 0.34), 0.04);
        float slats = max(Box(q - vec2(0.0, -0.5), vec2(0.34, 0.26), 0.0), (abs(fract((q.y + 0.5) * 4.0) - 0.5) - 0.2) * 0.25);
        return min(min(roof, max(body, -door)), slats);
    }
    // hand: a pointing finger, the folded fingers, the palm and the thumb
    float finger = Capsule(q, vec2(-0.12, -0.05), vec2(-0.12, 0.8), 0.16);
    float folded = min(Capsule(q, vec2(0.12, -0.1), vec2(0.14, 0.05), 0.15),
                       min(Capsule(q, vec2(0.36, -0.16), vec2(0.38, -0.02), 0.14), Capsule(q, vec2(0.56, -0.24), vec2(0.57, -0.12), 0.12)));
    float palm = Box(q - vec2(0.2, -0.5), vec2(0.42, 0.36), 0.22);
    float thumb = Capsule(q, vec2(-0.12, -0.45), vec2(-0.5, -0.12), 0.13);
    return min(min(finger, folded), min(palm, thumb));
}

void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    int kind = int(vKind + 0.5);
    if (kind == 0) {
        fragColor = base;
        return;
    }
    if (kind == 2) {
        // A soft shadow: full under the shape, fading out over the margin.
        float d = Box(vPoint, vShape.xy, vShape.z);
        fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(-vShape.w * 0.6, vShape.w, d)));
        return;
    }
    if (kind == 1) {
        float d = Box(vPoint, vShape.xy, vShape.z);
        fragColor = vec4(base.rgb, base.a * clamp(0.5 - d, 0.0, 1.0));
        return;
    }
    // Icons: the shape in its colour with a dark rim, so they read over any sky.
    float unit = min(vShape.x, vShape.y);
    float d = Icon(kind - 10, vPoint / unit) * unit;
    float inside = clamp(0.5 - d, 0.0, 1.0);
    float rim = clamp(0.5 - (d - vShape.w), 0.0, 1.0) * vShape.z;
    vec4 rimColor = vec4(0.05, 0.06, 0.1, rim * vColor.a);
    fragColor = mix(rimColor, base, inside);
    fragColor.a = max(inside * base.a, rimColor.a);
}
)";
}

// Needs a draw of three vertices starting at 0 and no attributes. The height reaches 2 at the
// corner above the screen, so it is exactly 1 at the top edge. Depth lies on the far plane, so a
// depth test against a buffer cleared to 1 must accept equal values.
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

// uColorBot shows at height 0 and uColorTop at 1, blended linearly between them.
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

// uTexel must be one over the frame's size, with the viewport matching it, so that fetched and
// filtered reads meet at the same pixel. Neighbours are clamped because texelFetch outside the
// image is undefined. With left corners at 1 and right ones at 0, along is (0,2) and damp 0.0625;
// 32 is clamped to 8, so near samples 1.33 pixels and far also 4 pixels to either side, up and
// down the edge. In a flat area along is zero, damp prevents 0/0 and the pixel stays as it is.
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
