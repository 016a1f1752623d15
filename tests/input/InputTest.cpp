/*
 * Checks how raw reports of a finger or a key become the down, held and up values that one frame
 * reads. Reports made between two steps are gathered and take effect together in the next step,
 * where a probe component records them from Update. A table of report sequences runs once for the
 * finger and once for the back key, and the remaining tests cover the pointer position and the
 * mouse button index.
 */
#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "tests/input/InputProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using inputtest::InputProbe;

constexpr double frame = 1.0 / 60.0;

enum Report { press, release };

struct Edges {
    bool down, held, up;
};

// before and expected run in parallel, one entry per frame, and must have the same length.
struct EdgeCase {
    const char* name;
    std::vector<std::vector<Report>> before; // reports before each frame
    std::vector<Edges> expected;             // what each frame reads
};

// All three values may be true in one frame. A press and a release between two frames must not
// vanish, so that frame reads down, held and up together, and the next reads nothing. Release then
// press while held gives the same three, but the finger stays held afterwards.
const std::vector<EdgeCase> edgeCases = {
    {"held over frames, then released",
     {{press}, {}, {release}, {}},
     {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
    {"pressed and released between two frames",
     {{press, release}, {}},
     {{true, true, true}, {false, false, false}}},
    {"released and pressed again between two frames",
     {{press}, {release, press}, {}},
     {{true, true, false}, {true, true, true}, {false, true, false}}},
    {"a repeated report is no new edge",
     {{press, press}, {press}},
     {{true, true, false}, {false, true, false}}},
    {"a release without a press is nothing", {{release}}, {{false, false, false}}},
};

// The finger and the back key follow the same edge rules; each case runs on both.
TEST(InputTest, PressedHeldAndReleasedEdgesAcrossFrames) {
    for (bool backKey : {false, true}) {
        for (const EdgeCase& c : edgeCases) {
            SCOPED_TRACE(std::string(backKey ? "back key: " : "finger: ") + c.name);
            // A new world for each case, so that a key left down by one case can't change the
            // edges of the next.
            engine::World world;
            auto& probe = world.CreateEntity("probe").AddComponent<InputProbe>();
            world.Step(frame); // the probe starts
            // Drops the frame that started the probe, so that frames[i] answers to the i-th group
            // of reports.
            probe.frames.clear();
            for (const std::vector<Report>& reports : c.before) {
                for (Report r : reports) {
                    if (backKey)
                        world.input().ReportKey(engine::KeyCode::escape, r == press);
                    else
                        world.input().ReportPointer(r == press, {10.0f, 20.0f});
                }
                world.Step(frame);
            }
            // Stops here on a mismatch, as the loop below indexes both lists by the same i.
            ASSERT_EQ(probe.frames.size(), c.expected.size());
            for (size_t i = 0; i < c.expected.size(); ++i) {
                SCOPED_TRACE("frame " + std::to_string(i + 1));
                const inputtest::Seen& seen = probe.frames[i];
                EXPECT_EQ(backKey ? seen.backDown : seen.down, c.expected[i].down);
                EXPECT_EQ(backKey ? seen.back : seen.held, c.expected[i].held);
                EXPECT_EQ(backKey ? seen.backUp : seen.up, c.expected[i].up);
                // Reads the three values of the device that was not driven; a single true among
                // them means that the reports got mixed up.
                EXPECT_FALSE(backKey ? seen.down || seen.held || seen.up
                                     : seen.backDown || seen.back || seen.backUp)
                    << "the other device stays untouched";
            }
        }
    }
}

TEST(InputTest, TheFrameReadsTheLastReportedPositionInPixelsFromTheBottom) {
    engine::World world;
    auto& probe = world.CreateEntity("probe").AddComponent<InputProbe>();
    world.Step(frame);
    world.input().ReportPointer(true, {100.0f, 50.0f});
    // Two positions before one step: the frame sees only the later one, while the press from the
    // first report still counts.
    world.input().ReportPointerPosition({120.0f, 1800.0f});
    world.Step(frame);
    world.input().ReportPointerPosition({130.0f, 1900.0f}); // reported after the frame: seen by the next
    EXPECT_EQ(probe.frames.back().position, glm::vec2(120.0f, 1800.0f));
    // Asking the input directly, outside Update, also gives the frame's position and not the one
    // reported since.
    EXPECT_EQ(world.input().mousePosition(), glm::vec2(120.0f, 1800.0f));
    world.Step(frame);
    EXPECT_EQ(probe.frames.back().position, glm::vec2(130.0f, 1900.0f));
}

TEST(InputTest, OnlyTheFirstButtonIsTheFinger) {
    engine::World world;
    world.input().ReportPointer(true, {1.0f, 1.0f});
    world.Step(frame);
    // Read after Step has returned: the edges of the frame stay readable until the next one
    // begins.
    EXPECT_TRUE(world.input().GetMouseButtonDown(0));
    EXPECT_TRUE(world.input().anyKeyDown());
    EXPECT_FALSE(world.input().GetMouseButtonDown(1));
    EXPECT_FALSE(world.input().GetMouseButton(1));
}

} // namespace
