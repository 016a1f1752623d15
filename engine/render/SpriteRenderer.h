#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite on a quad in the entity's xy plane, centred on it, size in world units.
// The drawn colour is color times the material's main colour.
class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    Color color{1.0f};
    bool flipX = false;
    bool flipY = false;
    Vector2 size{1.0f, 1.0f};

protected:
    Bounds LocalBounds() const override { return {Vector3{0.0f}, Vector3{size, 0.0f}}; }
};

} // namespace engine
