#pragma once

#include <set>
#include <string>

namespace engine {

class World;

// Shader keyword sets the renderer is to compile with the next load although no material holds them
// yet: what the game's materials switch to at another quality step, so that a switch in play
// compiles nothing. One per world, a world service (Of installs it on first use).
struct ShaderWarmUp {
    using Keywords = std::set<std::string, std::less<>>;
    // Each set once: without a renderer to take them (headless) they stay, and loads repeat them.
    std::set<Keywords> keywordSets;

    void Add(Keywords keywords) { keywordSets.insert(std::move(keywords)); }
    static ShaderWarmUp& Of(World& world);
};

} // namespace engine
