/*
 * Checks the host double that other tests script and inspect. Its scripted answers and its records
 * of sends and queries are separate state: queries read the first and add to the second, and
 * clearing the records leaves the script alone. Incoming answers go through the same queue as on
 * any bridge.
 */
#include "engine/host/ScriptedHost.h"

#include <gtest/gtest.h>

namespace {

using engine::HostSend;
using engine::ScriptedHost;

TEST(ScriptedHostTest, RecordsSendsAndQueriesInOrderAndAnswersFromItsScript) {
    ScriptedHost host;
    host.SetBool("getVideoFlag", true);
    host.SetBool("getIntersFlag", false);
    host.SetString("reqeustChannelValue", "1007");

    host.Send(4, "0");
    EXPECT_TRUE(host.QueryBool("getVideoFlag"));
    EXPECT_FALSE(host.QueryBool("getIntersFlag"));
    EXPECT_FALSE(host.QueryBool("isSupportExit")) << "unknown queries answer false";
    EXPECT_EQ(host.QueryString("reqeustChannelValue"), "1007");
    EXPECT_EQ(host.QueryString("getVideoFlag"), "") << "a bool answer is not a string answer";
    host.Send(5, "");
    host.Send(4, "0");

    EXPECT_EQ(host.Sends(), (std::vector<HostSend>{{4, "0"}, {5, ""}, {4, "0"}}));
    EXPECT_EQ(host.CountSends(4), 2);
    EXPECT_EQ(host.CountSends(3), 0);
    // A query is recorded even when the script has no answer for it or has one of the other kind.
    // That is why isSupportExit is listed and getVideoFlag appears twice, once as a bool and once
    // as a string.
    EXPECT_EQ(host.Queries(), (std::vector<std::string>{"getVideoFlag", "getIntersFlag", "isSupportExit",
                                                        "reqeustChannelValue", "getVideoFlag"}));
    EXPECT_EQ(host.CountQueries("getVideoFlag"), 2);

    host.SetBool("getVideoFlag", false);
    EXPECT_FALSE(host.QueryBool("getVideoFlag")) << "the script may change between queries";

    host.ClearRecords();
    EXPECT_TRUE(host.Sends().empty());
    EXPECT_TRUE(host.Queries().empty());
    EXPECT_EQ(host.QueryString("reqeustChannelValue"), "1007") << "clearing keeps the script";
}

TEST(ScriptedHostTest, AnswersAreQueuedUntilDispatched) {
    ScriptedHost host;
    std::vector<std::string> received;
    host.onMessage.Join([&](const std::string& text) { received.push_back(text); });
    host.Answer(R"({"type":7,"msg":"1"})");
    EXPECT_TRUE(received.empty());
    // There is no world here and so no dispatch system; the test empties the queue itself.
    host.DispatchPending();
    EXPECT_EQ(received, std::vector<std::string>{R"({"type":7,"msg":"1"})"});
}

} // namespace
