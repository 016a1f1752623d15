#pragma once

#include "engine/render/Rect.h"

#include <string>

namespace engine {

struct Texture;

// A region of a texture, in texture pixels from its bottom left.
struct Sprite {
    std::string name;
    const Texture* texture = nullptr;
    Rect rect;
};

} // namespace engine
