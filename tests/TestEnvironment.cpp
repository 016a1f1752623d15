#include "game/text/PlayerTexts.h"

#include <cstdlib>

namespace {

// Tests never need a display or a sound card: SDL renders offscreen and OpenAL
// plays into its null device, unless the one running the tests chose otherwise.
const bool headlessDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();

// Parts built without the main scene (the host's overlays, single boards) read the same table.
const bool textsInstalled = [] {
    Tarvik::PlayerTexts::Install();
    return true;
}();

} // namespace
