#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {

class World;

// Shader keyword sets the renderer is to compile with the next load although no material holds them
// yet: what the game's materials switch to at another quality step, so that a switch in play
// compiles nothing. One per world, a world service (Of installs it on first use).
struct ShaderWarmUp {
    using Keywords = std::set<std::string, std::less<>>;
    std::vector<Keywords> keywordSets;

    void Add(Keywords keywords) { keywordSets.push_back(std::move(keywords)); }
    static ShaderWarmUp& Of(World& world);
};

} // namespace engine
