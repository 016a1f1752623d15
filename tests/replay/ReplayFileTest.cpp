/*
 * Checks the text form of a recording: a header line, one JSON line per frame and an end line with
 * the frame count and final digest. The first test writes lines with ReplayFile's own functions
 * and parses them back, so writer and reader are held to each other. The others feed Parse
 * handwritten text that is unusually long in time, cut short or damaged. Damage must give false
 * and a reason, while a missing end only clears the complete flag.
 */
#include "engine/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using engine::DeviceEvent;
using engine::ReplayFile;
using engine::ReplayFrame;

// The settings are a JSON text stored as a string inside the header, so their quotes are escaped
// once more.
const std::string header = R"({"tarvik_replay":1,"game":"0.1","args":["--bot"],"settings":"{\"a\":1}"})";
// Counts one frame, so it fits the damaged cases with a single frame line, and their error has to
// come from the damage and not from the count. The sum is 16 hex digits.
const std::string end = R"({"end":1,"sum":"00000000000000ff"})";

TEST(ReplayFile, FramesSurviveTheirLinesExactly) {
    ReplayFrame frame;
    // More digits than default number formatting keeps. The length must come back as the same
    // double, or a replay would step by slightly different times and drift away from the
    // recording.
    frame.unscaledDeltaTime = 0.016254065123456789;
    // One event of each shape: a position, a window size, no data at all, and a drawing time with
    // its step.
    frame.events = {{DeviceEvent::Kind::pointerDown, {12.5f, 900.25f}, 0, 0},
                    {DeviceEvent::Kind::resized, {0.0f, 0.0f}, 540, 960},
                    {DeviceEvent::Kind::backDown, {0.0f, 0.0f}, 0, 0},
                    {DeviceEvent::Kind::drawn, {0.0f, 0.0f}, 0, 0, 13.0517f, 2}};
    frame.hostAnswers = {R"({"type":7,"msg":"1"})"};
    frame.queries = {{false, true, {}}, {true, false, "test"}};
    frame.dates = {"2026-12-24"};
    frame.digest = 0x0123456789abcdefull;
    // The second frame repeats the length, which its line leaves out.
    const std::string text =
        ReplayFile::HeaderLine("0.1", {"--bot", "--levels", "3"}, std::string("\xff\x01", 2)) + "\n" +
        ReplayFile::FrameLine(frame, -1.0) + "\n" +
        ReplayFile::FrameLine(ReplayFrame{frame.unscaledDeltaTime, {}, {}, {}, {}, {}},
                              frame.unscaledDeltaTime) +
        "\n" + ReplayFile::EndLine(2, 42) + "\n";
    ReplayFile file;
    std::string error;
    ASSERT_TRUE(ReplayFile::Parse(text, "0.1", file, error)) << error;
    EXPECT_EQ(file.args, (std::vector<std::string>{"--bot", "--levels", "3"}));
    EXPECT_EQ(file.settings, std::string("\xff\x01", 2)); // not UTF-8: kept byte for byte
    ASSERT_EQ(file.FrameCount(), 2u);
    const ReplayFrame read = file.Frame(0);
    // Exact equality on doubles is meant here: a nearly equal length would already be a failure.
    EXPECT_EQ(read.unscaledDeltaTime, frame.unscaledDeltaTime);
    ASSERT_EQ(read.events.size(), 4u);
    EXPECT_EQ(read.events[0].position, frame.events[0].position);
    EXPECT_EQ(read.events[1].width, 540);
    EXPECT_EQ(read.events[2].kind, DeviceEvent::Kind::backDown);
    EXPECT_EQ(read.events[3].drawMs, 13.0517f) << "a drawing time comes back to the last bit";
    EXPECT_EQ(read.events[3].step, 2);
    EXPECT_EQ(read.hostAnswers, frame.hostAnswers);
    EXPECT_EQ(read.queries, frame.queries);
    EXPECT_EQ(read.dates, frame.dates);
    EXPECT_EQ(read.digest, frame.digest);
    // The line of this frame carries no length, so the parser must have carried the previous one
    // over.
    EXPECT_EQ(file.Frame(1).unscaledDeltaTime, frame.unscaledDeltaTime);
    EXPECT_EQ(file.queries, frame.queries) << "every frame's answers, in the order asked";
    EXPECT_EQ(file.dates, frame.dates);
    EXPECT_EQ(file.finalDigest, 42u);
}

// A hidden window's first frame after the pause is as long as the pause: a day of it still replays.
TEST(ReplayFile, AFrameAfterALongPauseReads) {
    ReplayFile file;
    std::string error;
    // 86400.5 s is a day and half a second, well under the 10000000 s above which a length is
    // refused.
    ASSERT_TRUE(ReplayFile::Parse(header + "\n{\"dt\":0.016}\n{\"dt\":86400.5}\n{\"end\":2,\"sum\":\"00000000000000ff\"}\n",
                                  "0.1", file, error))
        << error;
    EXPECT_EQ(file.Frame(1).unscaledDeltaTime, 86400.5);
}

// A run that died leaves no end line, perhaps half a last line: what it holds still plays.
TEST(ReplayFile, ACutOffRecordingReadsAsIncomplete) {
    // The first tail stops after a whole line, the second in the middle of a number. The broken
    // third frame is dropped, so both give two frames.
    for (const std::string& tail : {std::string("{\"dt\":0.016}\n{\"dt\":0.02}\n"),
                                    std::string("{\"dt\":0.016}\n{\"dt\":0.02}\n{\"dt\":0.0")}) {
        ReplayFile file;
        std::string error;
        ASSERT_TRUE(ReplayFile::Parse(header + "\n" + tail, "0.1", file, error)) << error;
        EXPECT_FALSE(file.complete);
        ASSERT_EQ(file.FrameCount(), 2u);
        EXPECT_EQ(file.Frame(1).unscaledDeltaTime, 0.02);
    }
}

// Only a part of the message is compared, so its wording can change around that part. PrintTo
// makes a failure show the case's name instead of the raw bytes of the struct.
struct DamagedCase {
    const char* name;
    std::string text;
    const char* expected; // part of the error
    friend void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }
};

class ReplayFileDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(ReplayFileDamaged, IsRefusedWithAReason) {
    ReplayFile file;
    std::string error;
    EXPECT_FALSE(ReplayFile::Parse(GetParam().text, "0.1", file, error));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Each text is meant to be wrong in one respect, so the expected part shows which check refused
// it. For example, 1e8 s is over the limit of 10000000 s, about 115 days, and the end line that
// says 5 follows a single frame. The lambda turns each name into part of the test's name, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayFileDamaged,
    ::testing::Values(
        DamagedCase{"Empty", "", "empty"},
        DamagedCase{"NotAReplay", "{\"settings\":1}\n", "not a Tarvik replay"},
        DamagedCase{"OtherFormat",
                    R"({"tarvik_replay":2,"game":"0.1","args":[]})"
                    "\n",
                    "replay format 2"},
        DamagedCase{"OtherVersion",
                    R"({"tarvik_replay":1,"game":"0.2","args":[]})"
                    "\n",
                    "recorded by Tarvik 0.2"},
        DamagedCase{"BrokenLine", header + "\n{\"dt\":0.01\n" + end + "\n", "line 2: not valid JSON"},
        DamagedCase{"OnlyBlankLines", "\n\n", "empty"},
        DamagedCase{"WrongCount", header + "\n{\"dt\":0.016}\n{\"end\":5,\"sum\":\"00000000000000ff\"}\n",
                    "counts 5 frames"},
        DamagedCase{"NoFirstLength", header + "\n{}\n" + end + "\n", "no \"dt\""},
        DamagedCase{"NegativeLength", header + "\n{\"dt\":-1}\n" + end + "\n", "\"dt\""},
        DamagedCase{"LongerThan115Days", header + "\n{\"dt\":1e8}\n" + end + "\n", "from 0 to 10000000 s"},
        DamagedCase{"UnknownEvent", header + "\n{\"dt\":0.1,\"in\":[[\"jump\"]]}\n" + end + "\n",
                    "unknown input"},
        DamagedCase{"PointerWithoutPlace", header + "\n{\"dt\":0.1,\"in\":[[\"down\",1]]}\n" + end + "\n",
                    "finite x and y"},
        DamagedCase{"HugeWindow", header + "\n{\"dt\":0.1,\"in\":[[\"size\",0,5]]}\n" + end + "\n", "width"},
        DamagedCase{"NegativeDrawingTime", header + "\n{\"dt\":0.1,\"in\":[[\"draw\",-2,0]]}\n" + end + "\n",
                    "a draw event"},
        DamagedCase{"DrawingTimeWithoutStep", header + "\n{\"dt\":0.1,\"in\":[[\"draw\",8.5]]}\n" + end + "\n",
                    "a draw event"},
        DamagedCase{"BadQuery", header + "\n{\"dt\":0.1,\"ask\":[3]}\n" + end + "\n", "query answer"},
        DamagedCase{"BadDigest", header + "\n{\"dt\":0.1,\"sum\":\"xyz\"}\n" + end + "\n", "16 hex"},
        DamagedCase{"UnknownField", header + "\n{\"dt\":0.1,\"zz\":1}\n" + end + "\n", "unknown field"},
        DamagedCase{"AfterTheEnd", header + "\n{\"dt\":0.1}\n" + end + "\n{}\n", "after the end"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

} // namespace
