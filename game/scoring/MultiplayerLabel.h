#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Sprite.h"

#include <string>

namespace engine {
class SpriteRenderer;
class TextMesh;
} // namespace engine

namespace Tarvik {

// A rival's name tag: the name in 3D text, a flag, and a plate that reaches as far as the name.
class MultiplayerLabel : public engine::Component {
public:
    // The plate's offset from the name's right end.
    static constexpr float plateOffset = -7.7f;

    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::SpriteRenderer> flagRenderer;
    engine::Ref<engine::Transform> bgSprite;

    void Awake() override;
    void InitLabel(const std::string& name, const engine::Sprite& sprite, const engine::Vector3& position);
    // The width of the text's string in world units, from the font's glyph advances.
    static float GetWidth(const engine::TextMesh& text);
    void Disable();

private:
    bool initialised = false;
};

} // namespace Tarvik
