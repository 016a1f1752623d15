/*
 * Paints small RGBA textures in memory from formulas: tiling noise for ground and ballast, round
 * dots, dashes and a sky cube. The cube map fills its own faces, while the other accessors hand
 * Make a function from u, v to colour. Each texture is built on the first call of its accessor and
 * kept in a function-local static, so callers share one pointer and don't own it. Grass colours
 * and normals read the same height field, so shading and bumps line up.
 */
#include "content/looks/GeneratedTextures.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace content::GeneratedTextures {

namespace {

// Works in unsigned arithmetic throughout, so the products wrap around and the same cell and seed
// give the same value.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Lattice(int x, int y, int period, std::uint32_t seed) {
    // Adding the period before the second % brings negative cells into range: with period 8, -1
    // becomes 7 and 8 becomes 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return static_cast<float>(Hash(x, y, seed) & 0xFFFFu) / 65535.0f;
}

// Value noise that tiles with the given period (in lattice cells) over u, v in 0..1.
float Noise(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    // The far corners may lie one past the last cell. Lattice wraps them to cell 0, which closes
    // the seam between tiles.
    const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

// The weights add up to 1, so the result stays in 0..1. Whole multiples of the period keep every
// layer tiling.
float Octaves(float u, float v, int period, std::uint32_t seed) {
    return Noise(u, v, period, seed) * 0.5f + Noise(u, v, period * 2, seed + 1) * 0.3f +
           Noise(u, v, period * 4, seed + 2) * 0.2f;
}

std::uint8_t Byte(float value) {
    // Clamping comes first because a float outside the byte's range has no defined conversion;
    // adding 0.5 rounds to nearest, so 0.5 gives 128.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

engine::Texture Make(const std::string& name, int size, bool repeat, const std::function<glm::vec4(float, float)>& pixel) {
    engine::Texture texture{name, size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 4)};
    texture.repeat = repeat;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples texel centres, so at size 128 the first u is 0.5/128 and u never reaches 0
            // or 1.
            const glm::vec4 c = pixel((static_cast<float>(x) + 0.5f) / size, (static_cast<float>(y) + 0.5f) / size);
            std::uint8_t* out = &texture.pixels[(static_cast<size_t>(y) * size + x) * 4];
            out[0] = Byte(c.r);
            out[1] = Byte(c.g);
            out[2] = Byte(c.b);
            out[3] = Byte(c.a);
        }
    return texture;
}

constexpr int grassSize = 128;

// The grass's height field, worked out once for both the texture and the normal map.
const std::vector<float>& GrassHeights() {
    static const std::vector<float> heights = [] {
        std::vector<float> field(static_cast<size_t>(grassSize) * grassSize);
        for (int y = 0; y < grassSize; ++y)
            for (int x = 0; x < grassSize; ++x)
                field[static_cast<size_t>(y) * grassSize + x] =
                    Octaves((x + 0.5f) / grassSize, (y + 0.5f) / grassSize, 8, 11u);
        return field;
    }();
    return heights;
}

// The height at a texel, wrapping at the edges as the texture tiles.
float GrassHeight(float u, float v) {
    const int x = ((static_cast<int>(std::floor(u * grassSize)) % grassSize) + grassSize) % grassSize;
    const int y = ((static_cast<int>(std::floor(v * grassSize)) % grassSize) + grassSize) % grassSize;
    return GrassHeights()[static_cast<size_t>(y) * grassSize + x];
}

} // namespace

const engine::Texture* Ground() {
    static const engine::Texture texture = Make("GroundTex", grassSize, true, [](float u, float v) {
        const float h = GrassHeight(u, v);
        const float speck = Noise(u, v, 64, 5u) > 0.82f ? 0.08f : 0.0f;
        // Runs from 0.87 to 1.15 with a speck; Byte clips what exceeds 1.
        const float shade = 0.97f + 0.2f * (h - 0.5f) + speck;
        return glm::vec4(shade * 0.97f, shade, shade * 0.93f, 1.0f);
    });
    return &texture;
}

const engine::Texture* GroundNormal() {
    static const engine::Texture texture = Make("GroundNormal", grassSize, true, [](float u, float v) {
        // One texel to each side: a smaller step could land in the same texel and flatten the
        // slope. A larger strength tilts the normals more.
        const float e = 1.0f / grassSize, strength = 3.0f;
        const float dx = (GrassHeight(u + e, v) - GrassHeight(u - e, v)) * strength;
        const float dy = (GrassHeight(u, v + e) - GrassHeight(u, v - e)) * strength;
        const glm::vec3 n = glm::normalize(glm::vec3(-dx, -dy, 1.0f));
        // Packs -1..1 into 0..1, so flat ground is stored as 128, 128, 255.
        return glm::vec4(n * 0.5f + 0.5f, 1.0f);
    });
    return &texture;
}

const engine::Texture* Ballast() {
    static const engine::Texture texture = Make("BallastTex", 64, true, [](float u, float v) {
        const float stones = Noise(u, v, 32, 21u), fine = Noise(u, v, 64, 23u);
        const float shade = 0.62f + 0.45f * (stones - 0.5f) + 0.2f * (fine - 0.5f);
        return glm::vec4(shade, shade * 0.96f, shade * 0.9f, 1.0f);
    });
    return &texture;
}

const engine::Texture* EnvironmentCube() {
    static const engine::Texture texture = [] {
        constexpr int size = 32;
        // Six faces of 4 bytes per texel make the 24; they are stacked downwards, so face 2 starts
        // at row 64.
        engine::Texture cube{"EnvironmentCube", size, size * 6, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 24)};
        cube.cube = true;
        for (int face = 0; face < 6; ++face)
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float a = (2.0f * (static_cast<float>(x) + 0.5f) / size) - 1.0f;
                    const float b = (2.0f * (static_cast<float>(y) + 0.5f) / size) - 1.0f;
                    // Directions of the faces as GL's cube maps lay them out.
                    const glm::vec3 dirs[6] = {{1, -b, -a}, {-1, -b, a}, {a, 1, b}, {a, -1, -b}, {a, -b, 1}, {-a, -b, -1}};
                    const glm::vec3 d = glm::normalize(dirs[face]);
                    glm::vec3 c;
                    if (d.y >= 0.0f) {
                        // The square root makes the colour change fastest near the horizon: at d.y
                        // = 0.25 the blend is already halfway.
                        c = glm::mix(glm::vec3(0.86f, 0.92f, 1.0f), glm::vec3(0.35f, 0.58f, 0.92f), std::sqrt(d.y));
                        // A bright window of sky high up: the highlight paint picks up.
                        c += glm::vec3(0.6f) * std::pow(std::max(glm::dot(d, glm::normalize(glm::vec3(0.3f, 1.0f, -0.6f))), 0.0f), 24.0f);
                    } else {
                        c = glm::mix(glm::vec3(0.45f, 0.55f, 0.38f), glm::vec3(0.25f, 0.32f, 0.22f), std::sqrt(-d.y));
                    }
                    std::uint8_t* out = &cube.pixels[((static_cast<size_t>(face) * size + y) * size + x) * 4];
                    out[0] = Byte(c.r);
                    out[1] = Byte(c.g);
                    out[2] = Byte(c.b);
                    out[3] = 255;
                }
        return cube;
    }();
    return &texture;
}

const engine::Texture* SoftDot() {
    static const engine::Texture texture = Make("SoftDot", 64, false, [](float u, float v) {
        // Reaches 1 at the middle of each side and about 1.41 in the corners, which the clamp
        // keeps fully transparent.
        const float r = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
        const float alpha = std::clamp(1.0f - r, 0.0f, 1.0f);
        // Only alpha fades; the colour stays white, so filtering draws no dark fringe around the
        // dot.
        return glm::vec4(1.0f, 1.0f, 1.0f, alpha * alpha * (3.0f - 2.0f * alpha));
    });
    return &texture;
}

const engine::Texture* CrispDot() {
    static const engine::Texture texture = Make("CrispDot", 64, false, [](float u, float v) {
        const float r = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
        // A bright core, then a hard edge over the last few texels of the radius.
        const float alpha = std::clamp((0.94f - r) / 0.06f, 0.0f, 1.0f);
        const float shade = 1.0f - 0.25f * std::clamp((r - 0.55f) / 0.4f, 0.0f, 1.0f);
        return glm::vec4(shade, shade, shade, alpha);
    });
    return &texture;
}

const engine::Texture* Dashes() {
    static const engine::Texture texture = Make("Dashes", 32, true, [](float u, float) {
        // Four dashes per unit of u, 8 texels each: the first 4 texel centres fall below 0.55 and
        // are opaque, the other 4 clear.
        return glm::vec4(1.0f, 1.0f, 1.0f, std::fmod(u * 4.0f, 1.0f) < 0.55f ? 1.0f : 0.0f);
    });
    return &texture;
}

} // namespace content::GeneratedTextures
