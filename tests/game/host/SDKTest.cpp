/*
 * Checks how the game's SDK object talks to the host app: what it sends, when it asks about
 * readiness, and what it does with the answers. A reward takes two steps: WatchVideo holds the
 * reason while ShowVideo asks the host, and a later type 7 answer with msg "1" pays that reason
 * and clears it. Answers go in as JSON text through the scripted host and reach the game on the
 * next frame. The last tests cover the channel string and the delayed interstitials.
 */
#include "tests/game/host/HostSceneWorld.h"

#include "content/MainScene.h"
#include "engine/host/HostSend.h"
#include "game/host/HostMessageReceiver.h"

#include <string>

namespace Tarvik::testing {
namespace {

using Board = BoardManager::Board;

class SDKTest : public HostSceneWorld {
protected:
    SDK& sdk() { return *SDK::instance; }
    // Steps one frame itself, so a caller can check the outcome right away.
    void Answer(const std::string& json) {
        host.Answer(json);
        Step(); // delivered to the game before the next Update
    }
    // Crashed on the first platform, the player asked to continue for a video.
    void CrashAndAskToContinue() {
        StartRun();
        Crash();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(boards->CurrentBoardIs(Board::continueGamePopup));
        host.ClearRecords(); // the tap on play asked about videos too
        // The host's answer doesn't say what the video was for, so the reason has to be in place
        // before it arrives.
        sdk().WatchVideo = SDK::rewardContinue;
        sdk().ShowVideo();
    }
};

TEST_F(SDKTest, StartShowsTheBannerWithMessageZeroAndRegistersWithTheReceiver) {
    Step();
    ASSERT_NE(SDK::instance, nullptr);
    EXPECT_EQ(HostMessageReceiver::Instance()->adListenerRegistered(), SDK::instance);
    ASSERT_FALSE(host.Sends().empty());
    // Checks the first send since the scene was loaded, so nothing may go out ahead of the banner.
    EXPECT_EQ(host.Sends().front(), (engine::HostSend{4, "0"}));
}

TEST_F(SDKTest, AWatchedVideoContinuesTheLostRunAndRefreshesReadiness) {
    // Must be set before the ask: without a ready video ShowVideo sends nothing.
    host.SetBool("getVideoFlag", true);
    CrashAndAskToContinue();
    EXPECT_EQ(host.CountSends(5), 1);
    // The ask has already queried readiness, so the refresh is measured from this count and not
    // from zero.
    const int queriesBefore = host.CountQueries("getVideoFlag");

    Answer(R"({"type":7,"msg":"1"})");
    EXPECT_TRUE(game->gameIsRunning);
    EXPECT_FALSE(game->gameOver);
    EXPECT_EQ(sdk().WatchVideo, SDK::rewardNone);
    EXPECT_EQ(host.CountQueries("getVideoFlag"), queriesBefore + 1) << "readiness asked again after the reward";
    EXPECT_TRUE(sdk().hasVideo);
}

TEST_F(SDKTest, WithoutAReadyVideoNothingIsSentAndTheReasonWaitsForALaterResult) {
    CrashAndAskToContinue(); // no video ready
    EXPECT_EQ(host.CountSends(5), 0);
    EXPECT_EQ(host.CountQueries("getVideoFlag"), 1) << "the second check only follows a ready answer";
    EXPECT_EQ(sdk().WatchVideo, SDK::rewardContinue);

    // The type comes as a string here and counts the same as the number 7.
    Answer(R"({"type":"7","msg":"1"})");
    EXPECT_TRUE(game->gameIsRunning) << "the kept reason is paid";
    EXPECT_EQ(sdk().WatchVideo, SDK::rewardNone);
}

TEST_F(SDKTest, AResultOtherThanOnePaysNothingAndKeepsTheFlags) {
    host.SetBool("getVideoFlag", true);
    CrashAndAskToContinue();
    sdk().hasVideo = true;
    // The result is compared as exact text: " 1" and "1 " are not trimmed into a success. One
    // crash serves all the codes, as none of them may change the state the next one starts from.
    for (const char* code : {"0", "", "2", " 1", "1 ", "true"}) {
        SCOPED_TRACE(code);
        Answer(std::string(R"({"type":7,"msg":")") + code + "\"}");
        EXPECT_TRUE(game->gameOver);
        EXPECT_FALSE(game->gameIsRunning);
        EXPECT_EQ(sdk().WatchVideo, SDK::rewardContinue);
        EXPECT_TRUE(sdk().hasVideo);
    }
}

TEST_F(SDKTest, ASuccessWithNoReasonPendingOnlyRefreshesReadiness) {
    StartRun();
    Crash();
    host.ClearRecords();
    // Set by hand against a host that reports no video, so the flag can only turn false if
    // readiness is asked again.
    sdk().hasVideo = true;
    Answer(R"({"type":7,"msg":"1"})");
    EXPECT_TRUE(game->gameOver) << "nothing was paid";
    EXPECT_FALSE(sdk().hasVideo);
    EXPECT_EQ(host.CountQueries("getVideoFlag"), 1);
}

TEST_F(SDKTest, BadHostAnswersAreLoggedAndChangeNothing) {
    host.SetBool("getVideoFlag", true);
    CrashAndAskToContinue();
    struct Case {
        const char* name;
        std::string text;
        const char* errorFragment;
    };
    // Two cases rest on their numbers. 4294967303 is 2^32 + 7, which cut down to 32 bits would be
    // 7 and pass for a video result, so it has to be refused. The long text is 1048576 ones plus
    // 19 characters of JSON around them, which makes the 1048595 bytes the log names.
    const Case cases[] = {
        {"malformed", "{type:7,msg:1}", "is not JSON"},
        {"truncated", R"({"type":7,"msg":"1")", "is not JSON"},
        {"not an object", R"(["type",7])", "is not a JSON object"},
        {"missing type", R"({"msg":"1"})", "has no \"type\""},
        {"type null", R"({"type":null,"msg":"1"})", "neither a number nor a string"},
        {"non-numeric type", R"({"type":"seven","msg":"1"})", "\"type\" is not a 32-bit integer"},
        {"fractional type", R"({"type":7.5,"msg":"1"})", "\"type\" is not a 32-bit integer"},
        {"type beyond 32 bits", R"({"type":4294967303,"msg":"1"})", "\"type\" is not a 32-bit integer"},
        {"msg a number", R"({"type":7,"msg":1})", "\"msg\" is not a string"},
        {"msg an object", R"({"type":7,"msg":{"code":"1"}})", "\"msg\" is not a string"},
        {"unknown type", R"({"type":9,"msg":"1"})", "type 9 is not handled"},
        {"1 MB of text", R"({"type":7,"msg":")" + std::string(1 << 20, '1') + "\"}", "1048595 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each case, so the single error and the first line belong to this answer
        // alone.
        engine::LogCapture log;
        Answer(c.text);
        ASSERT_EQ(log.CountErrors(), 1);
        EXPECT_TRUE(log.AnyContaining(c.errorFragment)) << log.Lines().front().text;
        // The long case is over a million characters, so this holds only if the log doesn't quote
        // the answer whole.
        EXPECT_LT(log.Lines().front().text.size(), 5000u) << "the log line stays short";
        EXPECT_TRUE(game->gameOver) << "no reward paid";
        EXPECT_EQ(sdk().WatchVideo, SDK::rewardContinue);
    }
    engine::LogCapture log;
    Answer(R"({"type":4,"msg":""})");
    EXPECT_EQ(log.CountErrors(), 0) << "the exit answer is accepted";
    // The reason set before the bad answers is still pending, so one good answer is enough to pay
    // it.
    Answer(R"({"type":7,"msg":"1"})");
    EXPECT_TRUE(game->gameIsRunning) << "the bridge still works after all that";
}

TEST_F(SDKTest, TheChannelStringPicksTheChannelAndItsTwoElements) {
    struct Case {
        const char* channel;
        SDK::AndroidChannelName name;
        const char* logged;
        bool moreGames, contact;
    };
    // The string has to match a code exactly: "1007 " with its trailing space falls to Test, like
    // other strings outside the five codes. Of these channels only Oppo shows more games, and only
    // XiaoMi hides the contact element.
    const Case cases[] = {
        {"1007", SDK::AndroidChannelName::Oppo, "Oppo", true, true},
        {"1005", SDK::AndroidChannelName::XiaoMi, "XiaoMi", false, false},
        {"1008", SDK::AndroidChannelName::Vivo, "Vivo", false, true},
        {"1012", SDK::AndroidChannelName::HuaWei, "HuaWei", false, true},
        {"1238", SDK::AndroidChannelName::ESS, "ESS", false, true},
        {"", SDK::AndroidChannelName::Test, "Test", false, true},
        {"0", SDK::AndroidChannelName::Test, "Test", false, true},
        {"1007 ", SDK::AndroidChannelName::Test, "Test", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("channel \"") + c.channel + "\"");
        // Declared before the world that keeps a pointer to it, so it is destroyed after that
        // world.
        engine::ScriptedHost channelHost;
        channelHost.SetString("reqeustChannelValue", c.channel);
        engine::World channelWorld;
        // Starts before the load, so the channel's name is caught whether it is logged on waking
        // or in the first frame.
        engine::LogCapture log;
        content::LoadMainScene(channelWorld, [&channelHost](engine::World& w) { w.services().Set<engine::HostBridge>(&channelHost); });
        channelWorld.Step(frameTime);
        // Looked up in this world, because the fixture's scene is alive beside it with an SDK of
        // its own.
        SDK* channelSdk = channelWorld.FindObjectOfType<SDK>();
        ASSERT_NE(channelSdk, nullptr);
        EXPECT_EQ(channelSdk->ChannelName, c.name);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(channelSdk->OppoMoreGame->activeSelf(), c.moreGames);
        EXPECT_EQ(channelSdk->LianXi->activeSelf(), c.contact);
    }
}

TEST_F(SDKTest, TwoInterstitialsCloseTogetherEachCheckEightTenthsOfASecondLater) {
    host.SetBool("getIntersFlag", true);
    Step();
    host.ClearRecords();
    // The calls come at 0 s and 0.3 s, so their checks fall due at 0.8 s and 1.1 s. The steps
    // below stop at 0.75 s, 0.85 s and 1.15 s, on either side of each. A second call neither
    // replaces nor delays the first one's timer.
    sdk().Inters();
    StepSeconds(0.3);
    sdk().Inters();
    StepSeconds(0.45); // 0.75 s after the first call
    EXPECT_EQ(host.CountQueries("getIntersFlag"), 0);
    StepSeconds(0.1);
    EXPECT_EQ(host.CountQueries("getIntersFlag"), 2) << "the first call's check and the bridge's re-check";
    EXPECT_EQ(host.CountSends(3), 1);
    StepSeconds(0.3);
    EXPECT_EQ(host.CountQueries("getIntersFlag"), 4);
    EXPECT_EQ(host.CountSends(3), 2);

    // The first check now fails, so the bridge's re-check is never reached: the count goes from 4
    // to 5, not to 6.
    host.SetBool("getIntersFlag", false);
    sdk().Inters();
    StepSeconds(0.9);
    EXPECT_EQ(host.CountQueries("getIntersFlag"), 5) << "not ready: one check, nothing sent";
    EXPECT_EQ(host.CountSends(3), 2);
}

} // namespace
} // namespace Tarvik::testing
