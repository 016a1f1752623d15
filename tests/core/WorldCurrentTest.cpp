#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// World::Current after worlds end in any order.
TEST(WorldCurrentTest, NamesTheNewestLiveWorldWhateverOrderWorldsEndIn) {
    World* before = World::CurrentOrNull();
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    auto third = std::make_unique<World>();
    second.reset(); // from the middle
    EXPECT_EQ(World::CurrentOrNull(), third.get());
    first.reset(); // the oldest, while a newer one lives
    EXPECT_EQ(World::CurrentOrNull(), third.get());
    third.reset();
    EXPECT_EQ(World::CurrentOrNull(), before);

    // A game restarted by replacing its world: the new world is built before the old one ends.
    auto game = std::make_unique<World>();
    game = std::make_unique<World>();
    EXPECT_EQ(World::CurrentOrNull(), game.get());
    game.reset();
    EXPECT_EQ(World::CurrentOrNull(), before);
}

} // namespace
} // namespace engine
