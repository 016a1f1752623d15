/*
 * Checks the path of a host answer from the thread that delivers it to the listeners of onMessage.
 * Answers wait in the bridge's queue until the dispatch system hands them over during World::Step,
 * ahead of the components' Update. The fixture puts a ScriptedHost into the world's services,
 * installs that system and records what arrives. The last two tests do without the fixture, to see
 * which bridge is found when none was registered.
 */
#include "engine/host/HostBridge.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostDispatchSystem.h"
#include "engine/host/NullHost.h"
#include "engine/host/ScriptedHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HostBridge;
using engine::ScriptedHost;

constexpr double frame = 1.0 / 60.0;

// Notes what the bridge had handed over by the time Update ran.
class AnswerReader : public engine::Component {
public:
    // Reads through the pointer without a check, so received must be set before the first step
    // that updates this component.
    void Update() override { seenAtUpdate.push_back(static_cast<int>(received->size())); }
    const std::vector<std::string>* received = nullptr;
    std::vector<int> seenAtUpdate;
};

class HostBridgeTest : public ::testing::Test {
protected:
    HostBridgeTest() {
        host.onMessage.Join([this](const std::string& text) { received.push_back(text); });
        engine::HostDispatchSystem::Install(world);
    }

    // The world comes first because host refers to an object that the world's services own.
    engine::World world;
    ScriptedHost& host = world.services().Own<HostBridge>(std::make_unique<ScriptedHost>());
    std::vector<std::string> received;
};

TEST_F(HostBridgeTest, AnswersReachTheListenersOnTheNextFrameBeforeUpdateInOrder) {
    auto& reader = world.CreateEntity("reader").AddComponent<AnswerReader>();
    reader.received = &received;
    world.Step(frame); // the reader starts

    host.Answer(R"({"type":7,"msg":"1"})");
    host.Deliver(R"({"type":4,"msg":""})");
    EXPECT_TRUE(received.empty()) << "nothing is handed over outside the frame";
    EXPECT_EQ(host.PendingCount(), 2);

    world.Step(frame);
    EXPECT_EQ(received, (std::vector<std::string>{R"({"type":7,"msg":"1"})", R"({"type":4,"msg":""})"}));
    // The reader counted both answers in this same step, which shows that the dispatch ran before
    // Update.
    EXPECT_EQ(reader.seenAtUpdate.back(), 2);
    EXPECT_EQ(host.PendingCount(), 0);

    world.Step(frame);
    EXPECT_EQ(received.size(), 2u) << "each answer is handed over once";
}

TEST_F(HostBridgeTest, AnAnswerDeliveredByAListenerWaitsForTheNextFrame) {
    // This listener joins after the fixture's, which has already recorded the text. Delivering
    // from inside must not lengthen the batch being handed out, or "second" would arrive in the
    // first frame too.
    host.onMessage.Join([this](const std::string& text) {
        if (text == "first") host.Deliver("second");
        host.DispatchPending(); // asking again from inside changes nothing
    });
    host.Answer("first");
    world.Step(frame);
    EXPECT_EQ(received, std::vector<std::string>{"first"});
    world.Step(frame);
    EXPECT_EQ(received, (std::vector<std::string>{"first", "second"}));
}

TEST_F(HostBridgeTest, AnswersFromOtherThreadsAllArriveOnceAndInEachThreadsOrder) {
    constexpr int threads = 4;
    constexpr int perThread = 500;
    std::atomic<int> finished = 0;
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t)
        senders.emplace_back([this, t, &finished] {
            // Each text carries its thread and its place in that thread's sequence, so "2:17" is
            // the eighteenth answer of thread 2. The senders only queue; received is filled by the
            // listener during Step on the main thread, and so needs no lock.
            for (int i = 0; i < perThread; ++i) host.Deliver(std::to_string(t) + ":" + std::to_string(i));
            ++finished;
        });
    while (finished < threads) world.Step(frame); // frames run while they deliver
    for (auto& sender : senders) sender.join();
    // One more frame hands over what was delivered after the last dispatch in the loop.
    world.Step(frame);

    ASSERT_EQ(received.size(), size_t{threads * perThread});
    // The next number expected from each thread. Threads may interleave freely, but a lost,
    // repeated or swapped answer breaks the count of its own thread.
    std::vector<int> nextOf(threads, 0);
    for (const std::string& text : received) {
        int t = std::stoi(text.substr(0, text.find(':')));
        EXPECT_EQ(std::stoi(text.substr(text.find(':') + 1)), nextOf[t]++) << text;
    }
}

TEST_F(HostBridgeTest, InstallingTheDispatchTwiceKeepsOneSystem) {
    // The fixture's constructor has already installed the system once, so this call must find that
    // one and return it.
    auto& again = engine::HostDispatchSystem::Install(world);
    EXPECT_EQ(&again, &engine::HostDispatchSystem::Install(world));
    host.Answer("once");
    world.Step(frame);
    EXPECT_EQ(received, std::vector<std::string>{"once"});
}

TEST(HostBridgeServiceTest, AWorldWithoutABridgeGetsANullHostThatLogsSendsAndAnswersNo) {
    engine::World world;
    HostBridge& bridge = HostBridge::Current();
    EXPECT_NE(dynamic_cast<engine::NullHost*>(&bridge), nullptr);
    // With a world alive, Current and In give the same bridge, so code that has no world at hand
    // reaches the same object.
    EXPECT_EQ(&HostBridge::In(world), &bridge);

    engine::LogCapture capture;
    bridge.Send(4, "0");
    EXPECT_TRUE(capture.Contains("NullHost.Send(4, \"0\")"));
    EXPECT_FALSE(bridge.QueryBool("getVideoFlag"));
    EXPECT_EQ(bridge.QueryString("reqeustChannelValue"), "");
    EXPECT_EQ(capture.CountErrors(), 0);
}

TEST(HostBridgeServiceTest, WithoutAWorldASharedNullHostAnswers) {
    // A precondition: a world still alive would supply its own bridge, and the shared one would
    // not be tested.
    ASSERT_EQ(engine::World::CurrentOrNull(), nullptr);
    HostBridge& shared = HostBridge::Current();
    EXPECT_EQ(&HostBridge::Current(), &shared);
    EXPECT_NE(dynamic_cast<engine::NullHost*>(&shared), nullptr);
}

} // namespace
