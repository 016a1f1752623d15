#pragma once

#include "engine/math/MathTypes.h"
#include "engine/render/RenderQueue.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

struct Texture;

// How a surface is drawn: a shader by name, named properties, shader keywords (the GL renderer picks
// the shader variant from them), tags and a render queue. Plain data, copied freely: a copy is how
// one object gets a material of its own (see Renderer::material()); sharing goes through
// std::shared_ptr<Material>.
//
// Reading a property that was never set answers zero (a null texture) and does not fail. Floats and
// ints share one numeric slot per name, as shader uniforms do: SetFloat("_Mode", 2.7f) reads back as
// GetInt("_Mode") == 2 (truncated towards zero), and SetInt values read back exactly as floats.
class Material {
public:
    static constexpr std::string_view defaultShader = "CustomMobile/Universal";

    // Starts with "_Color" white, the main colour every shader of ours declares.
    explicit Material(std::string name = "Material", std::string shader = std::string(defaultShader));

    std::string name;
    std::string shader;
    // RenderQueue values; -1 asks for the shader's own queue (see effectiveRenderQueue).
    int renderQueue = RenderQueue::geometry;
    int effectiveRenderQueue() const { return renderQueue < 0 ? RenderQueue::geometry : renderQueue; }

    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    // The main colour, "_Color".
    void SetColor(const Color& value) { SetColor("_Color", value); }
    Color color() const { return GetColor("_Color"); }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value);
    int GetInt(std::string_view property) const;

    // A null texture still counts as a set property (HasProperty), just without an image.
    void SetTexture(std::string_view property, const Texture* texture);
    const Texture* GetTexture(std::string_view property) const;

    bool HasProperty(std::string_view property) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& keywords() const { return enabledKeywords; }

    // An empty value removes the override, so GetTag answers its fallback again.
    void SetOverrideTag(std::string_view tag, std::string_view value);
    std::string GetTag(std::string_view tag, std::string_view fallback = {}) const;

    const std::map<std::string, Color, std::less<>>& colors() const { return colorProperties; }
    const std::map<std::string, double, std::less<>>& numbers() const { return numberProperties; }
    const std::map<std::string, const Texture*, std::less<>>& textures() const { return textureProperties; }

private:
    std::map<std::string, Color, std::less<>> colorProperties;
    // double holds every int exactly and every float unchanged.
    std::map<std::string, double, std::less<>> numberProperties;
    std::map<std::string, const Texture*, std::less<>> textureProperties;
    std::set<std::string, std::less<>> enabledKeywords;
    std::map<std::string, std::string, std::less<>> tags;
};

} // namespace engine
