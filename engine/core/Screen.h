#pragma once

namespace engine {

// The drawable area in pixels (portrait by default, like a phone).
struct Screen {
    int width = 1080;
    int height = 1920;
};

} // namespace engine
