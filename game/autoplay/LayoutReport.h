#pragma once

#include <nlohmann/json.hpp>

namespace Tarvik {

class ScenePrefabsManager;

// A level's built layout as JSON, for tools and tests: per platform its rails, taken train
// slots, each train's type, signed speed, side amounts and pieces kept, the lot and the exit
// road's turn, and its coins as the coin pool laid them out. Read it a frame after the build, when the cut pieces are gone.
class LayoutReport {
public:
    static nlohmann::json Describe(const ScenePrefabsManager& layout, int level);
};

} // namespace Tarvik
