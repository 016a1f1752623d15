#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Strings = std::vector<std::string>;

// The texts of the lines that reached the capture outside, looking at all of them.
Strings Texts(const LogCapture& outer) {
    Strings texts;
    for (const LogLine& line : outer.Lines()) texts.push_back(line.text);
    return texts;
}

// An error a test never looked for is handed on when its capture ends, so a capture cannot hide it;
// one it looked for, in any of the ways a test looks, stays with the capture. Info lines stay too.
TEST(LogCapture, AnErrorNobodyLookedForIsHandedOnToTheSinkBefore) {
    struct Case {
        const char* name;
        std::function<void(const LogCapture&)> look;
        bool handedOn;
    };
    const Case cases[] = {
        {"not looked at", [](const LogCapture&) {}, true},
        {"looked for another error", [](const LogCapture& c) { (void)c.ContainsError("other"); }, true},
        {"looked for as an error", [](const LogCapture& c) { (void)c.ContainsError("broken"); }, false},
        {"looked for at any level", [](const LogCapture& c) { (void)c.Contains("broken"); }, false},
        {"a fragment of it", [](const LogCapture& c) { (void)c.AnyContaining("rok"); }, false},
        {"accepted", [](const LogCapture& c) { (void)c.AcceptError("broken"); }, false},
        {"the errors counted", [](const LogCapture& c) { (void)c.CountErrors(); }, false},
        {"every line read", [](const LogCapture& c) { (void)c.Lines(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture outer;
        {
            LogCapture inner;
            Log::Info("fine");
            Log::Error("broken");
            c.look(inner);
        }
        EXPECT_EQ(Texts(outer), c.handedOn ? Strings{"broken"} : Strings{});
    }
}

TEST(LogCapture, OnlyTheLinesThatCameBeforeALookAreExpected) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Error("broken");
        EXPECT_EQ(inner.AcceptError("broken"), 1);
        EXPECT_EQ(inner.AcceptError("never written"), 0) << "an accepted line may stay away";
        Log::Error("broken");
        Log::Error("broken again");
        EXPECT_EQ(inner.AcceptError("broken"), 2);
        inner.Clear();
        EXPECT_EQ(Texts(outer), Strings{"broken again"}) << "a clear hands on what was not looked at";
        Log::Error("after the clear");
        EXPECT_TRUE(inner.ContainsError("after the clear")) << "and the capture goes on catching";
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    EXPECT_EQ(Texts(outer), Strings{"broken again"}) << "nothing more when it ends";
}

} // namespace
} // namespace engine
