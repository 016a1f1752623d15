/*
 * Drives SimulatedHost by its message numbers and queries and checks what comes back: delivered
 * texts, log lines and overlay windows. Headless tests watch the timed answers and the files the
 * host reads or writes; windowed ones attach the overlay and touch it through the world's input.
 * Install wires host, input and dispatch into the fixture's world and collects each delivered
 * text, and the outcome of a request is mostly read after a Step. Tests that repeat over several
 * ad options build a fresh world for each, so no frame count or cap carries over.
 */
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostDispatchSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "platform/host/HostInjections.h"
#include "platform/host/SimulatedHost.h"
#include "tests/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

using Ads = SimulatedHost::Ads;

SimulatedHost::Options Options(Ads ads = Ads::ready, const std::string& channel = "") {
    SimulatedHost::Options options;
    options.ads = ads;
    options.channel = channel;
    return options;
}

// Windowed() gives the compiler no argument to deduce Tune from, so the type needs a default of
// its own beside the default lambda; a lambda without captures converts to that function pointer.
template <class Tune = void (*)(SimulatedHost::Options&)>
SimulatedHost::Options Windowed(Tune tune = [](SimulatedHost::Options&) {}) {
    SimulatedHost::Options options;
    options.windowed = true;
    tune(options);
    return options;
}

// A file that cannot be opened gives an empty list, and the newline ending the last line adds no
// empty entry. A carriage return would stay in the text.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SimulatedHostTest : public ::testing::Test {
protected:
    static constexpr double frameTime = 1.0 / 60.0;

    // Call it once per test, before any Step. The handler appends to delivered in order of
    // arrival, so tests can compare the whole list. The 540 x 960 screen makes {270, 480} its
    // centre, the point the touch tests press.
    SimulatedHost& Install(SimulatedHost::Options options) {
        host = &SimulatedHost::Install(world, options);
        engine::UiInput::Install(world);
        engine::HostDispatchSystem::Install(world);
        host->onMessage.Join([this](const std::string& text) { delivered.push_back(text); });
        world.screen().width = 540;
        world.screen().height = 960;
        return *host;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(frameTime);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // The middle of a named overlay element on screen.
    engine::Vector2 CentreOf(const char* name) {
        // Hidden elements are passed over, and with several active ones of the same name the last
        // in the world's list wins. A missing name fails the test through EXPECT, since ASSERT
        // cannot be used in a function that returns a value; the early return then keeps the null
        // pointer from being read.
        engine::Entity* target = nullptr;
        for (const auto& entity : world.Entities())
            if (entity->name() == name && entity->activeInHierarchy()) target = entity.get();
        EXPECT_NE(target, nullptr) << name;
        if (!target) return {};
        const engine::Rect box = target->GetComponent<engine::RectTransform>()->ScreenRect();
        return {box.x + box.width * 0.5f, box.y + box.height * 0.5f};
    }
    // A click in the middle of a named overlay element.
    void Click(const char* name) {
        // The point is taken once, before the press: the release must land on the same spot even
        // if the press changes the layout. Press and release each get a frame of their own, so the
        // overlay sees both edges.
        const engine::Vector2 centre = CentreOf(name);
        world.input().ReportPointer(true, centre);
        Step();
        world.input().ReportPointer(false, centre);
        Step();
    }

    engine::World world;
    SimulatedHost* host = nullptr;
    std::vector<std::string> delivered;
};

TEST_F(SimulatedHostTest, ReadinessFollowsTheAdsOption) {
    struct Case {
        const char* name;
        Ads ads;
        std::vector<bool> perFrame; // getVideoFlag asked twice a frame, three frames
    };
    const Case cases[] = {
        {"ready", Ads::ready, {true, true, true}},
        {"none", Ads::none, {false, false, false}},
        {"alternate flips per frame, the re-check agrees", Ads::alternate, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case starts the frame count afresh, which the alternate case depends on:
        // frame 1 answers true, frame 2 false, frame 3 true.
        engine::World own;
        SimulatedHost& subject = SimulatedHost::Install(own, Options(c.ads));
        for (bool expected : c.perFrame) {
            own.Step(frameTime);
            // Asked twice without a Step between: the flag may change from frame to frame but not
            // within one, or a caller that checks again before showing would contradict itself.
            EXPECT_EQ(subject.QueryBool("getVideoFlag"), expected);
            EXPECT_EQ(subject.QueryBool("getVideoFlag"), expected);
        }
        EXPECT_FALSE(subject.QueryBool("isSupportExit")) << "headless the game quits by itself";
        EXPECT_FALSE(subject.QueryBool("somethingElse"));
    }
}

TEST_F(SimulatedHostTest, HeadlessAVideoIsAnsweredTwoSecondsLaterAndEveryMessageIsLogged) {
    tarvik_test::TempFolder folder;
    SimulatedHost& subject = Install(Options(Ads::ready, "1007"));
    ASSERT_TRUE(subject.LogTo(folder.Path() / "host.jsonl"));
    EXPECT_EQ(subject.QueryString("reqeustChannelValue"), "1007");
    EXPECT_TRUE(subject.QueryBool("getVideoFlag"));
    subject.Send(5, "");
    // 1.95 s is 117 frames and the next 0.1 s adds 6, so the answer due at 120 frames comes
    // between the two checks.
    StepSeconds(1.95);
    EXPECT_TRUE(delivered.empty());
    StepSeconds(0.1);
    EXPECT_EQ(delivered, (std::vector<std::string>{R"({"type":7,"msg":"1"})"}));
    subject.Send(4, "0");
    subject.Send(3, "");
    Step();
    EXPECT_EQ(subject.videosShown(), 1);
    EXPECT_EQ(subject.interstitialsShown(), 1);
    // The host is still alive when its log is read, so each line must reach the file without
    // waiting for a close. Lines stand in the order things happened, and a delivered message is
    // logged as a string inside JSON, hence its escaped quotes.
    EXPECT_EQ(ReadLines(folder.Path() / "host.jsonl"),
              (std::vector<std::string>{R"({"query":"reqeustChannelValue","answer":"1007"})",
                                        R"({"query":"getVideoFlag","answer":true})", R"({"send":5,"msg":""})",
                                        R"({"deliver":"{\"type\":7,\"msg\":\"1\"}"})", R"({"send":4,"msg":"0"})",
                                        R"({"send":3,"msg":""})"}));
}

TEST_F(SimulatedHostTest, InjectedAnswersArriveAtTheirGameTimeAndBadLinesAreLogged) {
    tarvik_test::TempFolder folder;
    const auto file = folder.Path() / "inject.txt";
    std::ofstream(file) << "# answers to try\n"
                           "1.5 {\"type\":7,\"msg\":\"1\"}\n"
                           "\n"
                           "0.5   {\"type\":7,\n"
                           "soon {\"type\":7}\n"
                           "-1 {\"type\":7}\n"
                           "2\n"
                           "0.5 {\"type\":4,\"msg\":\"\"}\r\n";
    SimulatedHost& subject = Install(Options());
    engine::LogCapture log;
    ASSERT_TRUE(subject.InjectFrom(file));
    EXPECT_EQ(log.CountErrors(), 3);
    EXPECT_TRUE(log.AnyContaining("inject.txt:5: expected SECONDS JSON-TEXT, the time \"soon\""));
    EXPECT_TRUE(log.AnyContaining("inject.txt:6: expected SECONDS JSON-TEXT, the time \"-1\""));
    EXPECT_TRUE(log.AnyContaining("inject.txt:7: no answer text after the time"));
    // At 1.0 s both answers timed 0.5 have arrived, in file order, while the one for 1.5 waits
    // although it stands first. The further 0.6 s takes the clock to 1.6 and brings it in.
    StepSeconds(1.0);
    EXPECT_EQ(delivered, (std::vector<std::string>{"{\"type\":7,", R"({"type":4,"msg":""})"}))
        << "delivered as written, bad JSON too: the game has to cope";
    StepSeconds(0.6);
    EXPECT_EQ(delivered.size(), 3u);
    EXPECT_FALSE(subject.InjectFrom(folder.Path() / "missing.txt"));
    EXPECT_TRUE(log.AnyContaining("missing.txt: not found"));
}

// The answers file is read whole, so it is bounded: no endless device, no FIFO that never ends, no
// line of 50 MB.
TEST_F(SimulatedHostTest, AnInjectionFileThatIsNotARegularFileOrTooLargeIsRefusedInOneLine) {
    tarvik_test::TempFolder folder;
    const auto huge = folder.Path() / "huge.txt";
    // The time, the space and the newline come on top of the limit, so the file is 3 bytes too
    // long: 1048579 against 1048576.
    std::ofstream(huge) << "1 " << std::string(platform::HostInjections::maxFileBytes, 'x') << "\n";
    const auto fifo = folder.Path() / "fifo";
    // No one writes to this FIFO, so a plain blocking open for reading would wait for ever. The
    // kind of file has to be settled before that, or the test hangs instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    SimulatedHost& subject = Install(Options());
    engine::LogCapture log;
    EXPECT_FALSE(subject.InjectFrom(huge));
    EXPECT_FALSE(subject.InjectFrom(fifo));
    EXPECT_FALSE(subject.InjectFrom("/dev/zero"));
    EXPECT_EQ(log.CountErrors(), 3);
    EXPECT_TRUE(log.ContainsError("Cannot read the host answers in " + huge.string() +
                                  ": larger than the limit of 1048576 bytes"));
    EXPECT_TRUE(log.ContainsError("Cannot read the host answers in " + fifo.string() + ": not a regular file (a FIFO)"));
    EXPECT_TRUE(log.ContainsError("Cannot read the host answers in /dev/zero: not a regular file (a character device)"));
}

// A full disk loses the log's lines: said once per run of failures, and the run reports it.
TEST_F(SimulatedHostTest, AHostLogOnAFullDiskSaysSoOnceAndReportsTheLoss) {
    SimulatedHost& subject = Install(Options());
    engine::LogCapture log;
    // On Linux /dev/full opens normally and fails each write with "no space left". LogTo therefore
    // succeeds, and the loss shows only once the first line is written.
    ASSERT_TRUE(subject.LogTo("/dev/full"));
    EXPECT_TRUE(subject.logWrittenAll());
    // Five lines are lost one after another, yet a single error is expected: the failures form one
    // unbroken run.
    for (int i = 0; i < 5; ++i) subject.Send(4, "0");
    EXPECT_FALSE(subject.logWrittenAll());
    EXPECT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.ContainsError("Cannot write to /dev/full (No space left on device); lines are lost until a write "
                                  "succeeds again"));
}

TEST_F(SimulatedHostTest, InAWindowAVideoHoldsTheTouchAndAnswersOneWhenWatchedOrZeroWhenClosed) {
    SimulatedHost& subject = Install(Windowed([](SimulatedHost::Options& o) { o.videoSeconds = 3.0; }));
    subject.AttachOverlay();
    subject.Send(5, "");
    Step();
    ASSERT_TRUE(subject.overlay()->videoShown());
    world.input().ReportPointer(true, {270.0f, 480.0f});
    Step();
    EXPECT_FALSE(world.input().GetMouseButton(0)) << "the game beneath sees no touch";
    EXPECT_TRUE(world.input().pointerClaimed());
    // The touch is let go away from the close button, so the video runs its 3 s to the end and the
    // answer is "1".
    world.input().ReportPointer(false, {270.0f, 480.0f});
    StepSeconds(3.0);
    EXPECT_FALSE(subject.overlay()->videoShown());
    EXPECT_EQ(delivered, (std::vector<std::string>{R"({"type":7,"msg":"1"})"}));

    subject.Send(5, "");
    Step();
    subject.Send(5, ""); // asked again while it runs: still the one video
    subject.Send(3, ""); // and no interstitial over it
    Step();
    EXPECT_FALSE(subject.overlay()->interstitialShown());
    // A swipe that starts and ends on 关闭 is a drag: the video plays on.
    const engine::Vector2 close = CentreOf("Close");
    world.input().ReportPointer(true, close);
    Step();
    // The pointer travels 200 pixels and is reported back on the button at release. Press and
    // release points match, so only the path between them tells this swipe from a click.
    world.input().ReportPointerPosition(close + engine::Vector2{0.0f, -200.0f});
    Step();
    world.input().ReportPointer(false, close);
    Step();
    EXPECT_TRUE(subject.overlay()->videoShown());
    Click("Close");
    EXPECT_FALSE(subject.overlay()->videoShown());
    EXPECT_EQ(delivered.back(), R"({"type":7,"msg":"0"})");
    // The full video and the closed one make 2; the request sent while the second was running adds
    // nothing.
    EXPECT_EQ(subject.videosShown(), 2);
    EXPECT_EQ(subject.interstitialsShown(), 0);
    world.input().ReportPointer(true, {270.0f, 480.0f});
    Step();
    EXPECT_TRUE(world.input().GetMouseButton(0)) << "the game has the touch back";
    EXPECT_FALSE(world.input().pointerClaimed());
}

// The host's frequency cap: nothing in the first two minutes, then one a minute; each refusal is
// logged with its reason, and the cap holds for both options that have ads to show.
TEST_F(SimulatedHostTest, TheFrequencyCapRefusesEarlyAndCloseInterstitials) {
    for (Ads ads : {Ads::ready, Ads::alternate}) {
        SCOPED_TRACE(ads == Ads::ready ? "ready" : "alternate");
        tarvik_test::TempFolder folder;
        engine::World own;
        SimulatedHost& subject = SimulatedHost::Install(own, Options(ads));
        ASSERT_TRUE(subject.LogTo(folder.Path() / "host.jsonl"));
        // The test keeps its own count of the seconds it has stepped, so that ask can be given
        // absolute times. Those times must rise from call to call, as ask can only step forward.
        double now = 0.0;
        // Asks the way the game's bridge does (the flag twice) and shows one when allowed.
        auto ask = [&](double at) {
            while (now < at) {
                own.Step(frameTime);
                now += frameTime;
            }
            // alternate answers true every other frame: look for a frame that would show one
            bool ready = subject.QueryBool("getIntersFlag");
            // With ready ads a false is final, so there is no second look. With alternate ads it
            // may just be an off frame, and the next frame settles it: if that is false too, the
            // cap refused.
            if (!ready && ads == Ads::alternate) {
                own.Step(frameTime);
                now += frameTime;
                ready = subject.QueryBool("getIntersFlag");
            }
            if (ready) subject.Send(3, "");
            own.Step(frameTime);
            now += frameTime;
            return ready;
        };
        // The interstitial shown at 121 s starts the one-minute wait: 150 s is 29 s later and 180
        // s is 59 s later, both refused, while 182 s is 61 s later and allowed.
        EXPECT_FALSE(ask(1.0));
        EXPECT_FALSE(ask(119.0)) << "none in the first two minutes";
        EXPECT_TRUE(ask(121.0));
        EXPECT_FALSE(ask(150.0)) << "at most one a minute";
        EXPECT_FALSE(ask(180.0));
        EXPECT_TRUE(ask(182.0));
        EXPECT_EQ(subject.interstitialsShown(), 2);
        const std::vector<std::string> lines = ReadLines(folder.Path() / "host.jsonl");
        int refusals = 0;
        for (const std::string& line : lines)
            if (line.find(R"("refused":"frequency cap: )") != std::string::npos) ++refusals;
        // Four asks are refused under either option. An alternate ask queries two frames, but only
        // the frame that has an ad meets the cap and logs it; the off frame must not add a line
        // with this reason.
        EXPECT_EQ(refusals, 4) << "one line per refused ask";
        // The time is printed to one decimal, so an ask that falls a frame or two after 1.0 s
        // still reads "1.0 s" and the text fits both options.
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            R"({"query":"getIntersFlag","answer":false,"refused":"frequency cap: 1.0 s of play, none before 120 s"})"),
                  lines.end());
    }
}

TEST_F(SimulatedHostTest, InAWindowTheHostRunsTheExitDialogAndClosesInterstitialsItself) {
    SimulatedHost& subject = Install(Windowed([](SimulatedHost::Options& o) { o.interstitialSeconds = 1.0; }));
    subject.AttachOverlay();
    EXPECT_TRUE(subject.QueryBool("isSupportExit"));
    subject.Send(8, "");
    Step();
    ASSERT_TRUE(subject.overlay()->exitDialogShown());
    Click("No");
    EXPECT_FALSE(subject.overlay()->exitDialogShown());
    EXPECT_FALSE(world.quitRequested());
    subject.Send(8, "");
    Step();
    Click("Yes");
    // Yes only raises a request to quit. The world can still be stepped, which the rest of the
    // test relies on.
    EXPECT_TRUE(world.quitRequested());

    subject.Send(3, "");
    Step();
    EXPECT_TRUE(subject.overlay()->interstitialShown());
    // 1.1 s is just past the interstitialSeconds of 1.0 set above, and nothing is clicked: the
    // window goes by its own timer.
    StepSeconds(1.1);
    EXPECT_FALSE(subject.overlay()->interstitialShown());
    subject.Send(18, "");
    Step();
    EXPECT_TRUE(subject.overlay()->moreGamesShown());
    EXPECT_FALSE(subject.overlay()->modal()) << "a note, the game plays on";
    StepSeconds(2.1);
    EXPECT_FALSE(subject.overlay()->moreGamesShown());
    // There is no Step between these sends and their checks: the banner's state has to follow Send
    // at once.
    subject.Send(4, "0");
    EXPECT_TRUE(subject.overlay()->bannerShown());
    subject.Send(14, "");
    EXPECT_FALSE(subject.overlay()->bannerShown());
}

// The back key belongs to the host's window on top: the game beneath never sees it.
TEST_F(SimulatedHostTest, InAWindowTheBackKeyClosesTheHostsWindowOnTopAndNeverReachesTheGame) {
    SimulatedHost& subject = Install(Windowed([](SimulatedHost::Options& o) { o.interstitialSeconds = 10.0; }));
    subject.AttachOverlay();
    int releasesSeen = 0;
    // Stands in for the game: it counts the frames in which a key release gets through to an
    // ordinary component's Update. The counter is a local of the test, so the world must not be
    // stepped once the test body has returned.
    struct Watcher : engine::Component {
        int* seen = nullptr;
        void Update() override {
            if (world().input().GetKeyUp(engine::KeyCode::escape)) ++*seen;
        }
    };
    world.CreateEntity("Game").AddComponent<Watcher>().seen = &releasesSeen;
    // Down and up are reported in separate frames, so the world sees a full press and the release
    // has a frame of its own in which the Watcher could catch it.
    auto pressBack = [&] {
        world.input().ReportKey(engine::KeyCode::escape, true);
        Step();
        world.input().ReportKey(engine::KeyCode::escape, false);
        Step();
    };

    subject.Send(8, "");
    Step();
    EXPECT_TRUE(subject.holdsTheGame()) << "the game stands still under the exit dialog";
    pressBack();
    EXPECT_FALSE(subject.overlay()->exitDialogShown()) << "back: the game plays on";
    EXPECT_FALSE(subject.holdsTheGame());
    EXPECT_FALSE(world.quitRequested());

    subject.Send(3, "");
    Step();
    ASSERT_TRUE(subject.overlay()->interstitialShown());
    EXPECT_FALSE(subject.holdsTheGame()) << "an interstitial covers the game, it does not stop it";
    pressBack();
    EXPECT_FALSE(subject.overlay()->interstitialShown());

    subject.Send(5, "");
    Step();
    // Back does not skip a rewarded video, but the key is still kept from the game: the count
    // stays 0 after three presses, over the dialog, the interstitial and the video.
    pressBack();
    EXPECT_TRUE(subject.overlay()->videoShown()) << "a rewarded video plays on";
    EXPECT_EQ(releasesSeen, 0);

    StepSeconds(6.0); // the video ends
    pressBack();
    EXPECT_EQ(releasesSeen, 1) << "with nothing of the host's up, the key is the game's";
}

TEST_F(SimulatedHostTest, TheOverlayButtonsStayOnScreenInEveryWindowShape) {
    SimulatedHost& subject = Install(Windowed());
    subject.AttachOverlay();
    // Opening the video and the exit dialog together puts Close as well as Yes, No and Box into
    // the same layout pass.
    subject.Send(5, "");
    subject.Send(8, "");
    Step();
    struct Shape {
        int width, height;
    };
    for (Shape shape : {Shape{540, 960}, Shape{540, 1170}, Shape{768, 1024}, Shape{800, 800}, Shape{960, 540},
                        Shape{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        world.screen().width = shape.width;
        world.screen().height = shape.height;
        // The overlay needs a frame to lay itself out for the new size; without it the boxes of
        // the previous shape would be measured.
        Step();
        for (const char* name : {"Close", "Yes", "No", "Box"}) {
            engine::Entity* part = nullptr;
            // Unlike CentreOf, this search takes hidden elements too, since the test is about
            // where each part lies and not whether it can be clicked.
            for (const auto& entity : world.Entities())
                if (entity->name() == name) part = entity.get();
            ASSERT_NE(part, nullptr);
            const engine::Rect box = part->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(box.x, 0.0f) << name;
            EXPECT_GE(box.y, 0.0f) << name;
            // The half pixel allows for rounding when the layout is scaled to the window; the left
            // and top edges get no such slack.
            EXPECT_LE(box.x + box.width, shape.width + 0.5f) << name;
            EXPECT_LE(box.y + box.height, shape.height + 0.5f) << name;
        }
    }
}

} // namespace
} // namespace platform
