/*
 * Stores a material's properties by name in separate maps for colours, numbers and textures,
 * beside a set of keywords and a map of tags. Property setters go through Put and getters through
 * Read, so names that are new or absent are handled in one place. Setting a colour does not clear
 * a number of the same name, as the maps are independent.
 */
#include "engine/render/Material.h"

#include <climits>
#include <cmath>

namespace engine {

namespace {

// The maps compare with std::less<>, so the lookup works on the string_view itself and a key
// string is built only for a new name.
template <class Map, class Value> void Put(Map& map, std::string_view key, const Value& value) {
    if (auto found = map.find(key); found != map.end())
        found->second = value;
    else
        map.emplace(std::string(key), value);
}

template <class Map> typename Map::mapped_type Read(const Map& map, std::string_view key) {
    // Reading must not insert the name, or HasProperty would start to answer true for it.
    auto found = map.find(key);
    return found != map.end() ? found->second : typename Map::mapped_type{};
}

} // namespace

Material::Material(std::string name, std::string shader) : name(std::move(name)), shader(std::move(shader)) {
    SetColor(Color(1.0f));
}

void Material::SetColor(std::string_view property, const Color& value) {
    Put(colorProperties, property, value);
}
Color Material::GetColor(std::string_view property) const { return Read(colorProperties, property); }

void Material::SetFloat(std::string_view property, float value) {
    Put(numberProperties, property, double(value));
}
float Material::GetFloat(std::string_view property) const {
    return static_cast<float>(Read(numberProperties, property));
}

void Material::SetInt(std::string_view property, int value) {
    Put(numberProperties, property, double(value));
}

int Material::GetInt(std::string_view property) const {
    double value = std::trunc(Read(numberProperties, property));
    // Casting NaN or an out-of-range double to int is undefined, so those cases are settled before
    // the cast: a stored 1e10 reads as INT_MAX.
    if (std::isnan(value)) return 0;
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

void Material::SetTexture(std::string_view property, const Texture* texture) {
    Put(textureProperties, property, texture);
}

const Texture* Material::GetTexture(std::string_view property) const {
    return Read(textureProperties, property);
}

bool Material::HasProperty(std::string_view property) const {
    // Presence counts, not value: after SetFloat with 0 this is true, though GetFloat reads 0 both
    // before and after.
    return colorProperties.contains(property) || numberProperties.contains(property) ||
           textureProperties.contains(property);
}

void Material::EnableKeyword(std::string_view keyword) { enabledKeywords.emplace(keyword); }

void Material::DisableKeyword(std::string_view keyword) {
    // Found first because erasing by string_view directly needs C++23; a keyword that is not
    // enabled is ignored.
    if (auto found = enabledKeywords.find(keyword); found != enabledKeywords.end())
        enabledKeywords.erase(found);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return enabledKeywords.contains(keyword); }

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
    if (value.empty()) {
        if (auto found = tags.find(tag); found != tags.end()) tags.erase(found);
        return;
    }
    Put(tags, tag, std::string(value));
}

std::string Material::GetTag(std::string_view tag, std::string_view fallback) const {
    auto found = tags.find(tag);
    return found != tags.end() ? found->second : std::string(fallback);
}

} // namespace engine
