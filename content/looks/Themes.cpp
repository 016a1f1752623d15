#include "content/looks/Themes.h"

namespace content::Themes {

namespace {

engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

} // namespace

// Top colour, then the horizon's. Every pair stays clear of the grass green and lighter than the
// road, so rails, trains and cars read against the sky and the fog; play fogs towards the top colour.
std::vector<Tarvik::FallingBallColorManager::ColorSettings> Make() {
    return {
        {Rgb(128, 190, 242), Rgb(214, 236, 255)}, // clear morning
        {Rgb(250, 160, 128), Rgb(255, 226, 190)}, // peach dusk
        {Rgb(150, 132, 232), Rgb(232, 216, 252)}, // lavender
        {Rgb(78, 196, 222), Rgb(212, 246, 240)},  // lagoon
        {Rgb(246, 196, 90), Rgb(255, 244, 206)},  // lemon haze
        {Rgb(236, 128, 166), Rgb(255, 216, 226)}, // rose
        {Rgb(70, 96, 168), Rgb(162, 178, 226)},   // blue evening
        {Rgb(120, 150, 170), Rgb(220, 228, 232)}, // overcast
        {Rgb(255, 140, 84), Rgb(255, 210, 150)},  // sunset orange
    };
}

} // namespace content::Themes
