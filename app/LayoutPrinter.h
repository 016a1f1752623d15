#pragma once

namespace app {

// Builds level `level` through the real scenes in a world of its own (an in-memory
// save, so the player's progress is untouched) and prints its layout as JSON on stdout.
// Returns the exit code.
int PrintLayout(int level);

} // namespace app
