#include "engine/core/World.h"
#include "platform/sdl/SdlFrontEnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(SdlFrontEndTest, DriversThatDrawNowhereCountAsNoDisplayUnlessAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;
        bool shows;
    };
    const Case cases[] = {
        {"x11", nullptr, true},          {"wayland", nullptr, true},      {"KMSDRM", nullptr, true},
        {"offscreen", nullptr, false},   {"dummy", nullptr, false},       {"evdev", nullptr, false},
        {"offscreen", "offscreen", true}, {"dummy", "x11", false},        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.driver ? c.driver : "(none)") + " / " + (c.requested ? c.requested : "-"));
        EXPECT_EQ(SdlFrontEnd::ShowsOnADisplay(c.driver, c.requested), c.shows);
    }
}

// While the host holds the game (its exit dialog is up) frames go on being read and drawn, but no
// time passes for the game. (Named Gl*: it opens a GL context, whose driver keeps memory to the end.)
TEST(GlFrontEndTest, WhileHeldTheWorldStepsWithoutTime) {
    // The test binary runs on SDL's offscreen driver (TestEnvironment.cpp).
    SdlFrontEnd frontEnd;
    if (!frontEnd.Open("Tarvik test", 64, 64)) GTEST_SKIP() << "no offscreen GL here";
    engine::World world;
    std::vector<double> times;
    frontEnd.Run(world, 100.0, [&](double) {
        times.push_back(world.clock().unscaledTime());
        if (times.size() == 10) world.RequestQuit();
    }, [&] { return times.size() < 5; });
    ASSERT_EQ(times.size(), 10u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(times[i], 0.0) << "held frame " << i;
    for (size_t i = 5; i < 10; ++i) EXPECT_GT(times[i], times[i - 1]) << "frame " << i;
    EXPECT_LT(times.back(), 1.0) << "the held time is not paid out afterwards";
}

} // namespace
} // namespace platform
