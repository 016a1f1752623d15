#pragma once

#include <functional>
#include <optional>

namespace app {

class Game;
class RunStats;

// Fixed 1/60 s frames as fast as the CPU allows, until the game asks to quit
// or the given game time has passed, or a shutdown signal arrived. Returns the number of frames run.
// Each step's wall time goes to stats when given.
// With nextFrame (a replay), frames take the lengths it gives and the run ends when it gives none.
long RunHeadless(Game& game, std::optional<double> seconds, RunStats* stats = nullptr,
                 const std::function<std::optional<double>()>& nextFrame = {});

} // namespace app
