/*
 * Runs a table of driver and request pairs through ShowsOnADisplay, a static call, so no window
 * has to be opened.
 */
#include "platform/sdl/SdlFrontEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(SdlFrontEndTest, DriversThatDrawNowhereCountAsNoDisplayUnlessAskedFor) {
    struct Case {
        const char* driver;
        const char* requested;
        bool shows;
    };
    // A request changes the verdict only when it names the driver in use: offscreen with offscreen
    // passes, dummy with x11 does not.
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

} // namespace
} // namespace platform
