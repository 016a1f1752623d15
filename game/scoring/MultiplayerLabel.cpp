/*
 * Fills in one rival's tag and fits its plate to the name. A tag switches itself off on waking
 * unless InitLabel has already run. InitLabel marks the tag as set up before anything else, writes
 * the contents, measures the name to place the plate, and activates the entity last. Disable only
 * hides it and keeps the contents.
 */
#include "game/scoring/MultiplayerLabel.h"

#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Utf8.h"

namespace Tarvik {

// A copy made while hidden wakes when it is first shown: it must not hide itself then.
void MultiplayerLabel::Awake() {
    if (!initialised) Disable();
}

void MultiplayerLabel::InitLabel(const std::string& name, const engine::Sprite& sprite,
                                 const engine::Vector3& position) {
    initialised = true;
    engine::TextMesh* label = text.Get();
    if (label) label->text = name;
    if (engine::SpriteRenderer* flag = flagRenderer.Get()) flag->sprite = sprite;
    transform().SetPosition(position + engine::Vector3{0.0f, 0.0f, 0.2f});
    if (engine::Transform* plate = bgSprite.Get(); plate && label) {
        engine::Vector3 place = plate->localPosition();
        // The plate is moved, not stretched: a name 9 units wide puts its local x at 9 - 7.7 =
        // 1.3.
        place.x = GetWidth(*label) + plateOffset;
        plate->SetLocalPosition(place);
    }
    entity().SetActive(true);
}

float MultiplayerLabel::GetWidth(const engine::TextMesh& text) {
    const engine::Font& font = text.activeFont();
    float sum = 0.0f;
    // Next moves the position past one whole character, so the loop has no increment of its own.
    for (size_t at = 0; at < text.text.size();) {
        float advance = 0.0f;
        if (font.GetCharacterAdvance(engine::Utf8::Next(text.text, at), text.fontSize, text.fontStyle, advance))
            sum += advance;
    }
    return sum * text.characterSize * 0.1f;
}

void MultiplayerLabel::Disable() {
    entity().SetActive(false);
}

} // namespace Tarvik
