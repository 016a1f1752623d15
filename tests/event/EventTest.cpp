/*
 * Checks Event, a list of callbacks called in join order by Raise or the call operator. A listener
 * can be removed by the id Join returned, by its object and member function, or together with
 * everything else its owner joined. Much of the weight is on changes made from inside a running
 * Raise: removals take effect at once, while additions wait for the next Raise. The listeners
 * write to a shared call log, which the tests compare as a whole to check order as well as
 * presence.
 */
#include "engine/event/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Calls = std::vector<std::string>;

// Two handlers with the same signature on one object, so that only the member function tells them
// apart. The log is held by reference and must outlive the listener.
class Listener {
public:
    Listener(Calls& calls, std::string name) : calls(calls), name(std::move(name)) {}
    void HandleHit(int value) { calls.push_back(name + ".Hit" + std::to_string(value)); }
    void HandleMiss(int value) { calls.push_back(name + ".Miss" + std::to_string(value)); }

private:
    Calls& calls;
    std::string name;
};

// Builds a free callback that belongs to no object. The name is captured by value because the
// callback outlives this call, the log by reference so that entries reach the test.
std::function<void(int)> Noting(Calls& calls, const std::string& name) {
    return [&calls, name](int value) { calls.push_back(name + std::to_string(value)); };
}

TEST(EventTest, RaiseCallsEveryListenerInJoinOrder) {
    Calls calls;
    Event<int, const std::string&> scored;
    ListenerId first = scored.Join([&](int points, const std::string& by) {
        calls.push_back("first " + std::to_string(points) + " " + by);
    });
    scored.Join([&](int points, const std::string& by) {
        calls.push_back("second " + std::to_string(points) + " " + by);
    });
    scored.Raise(3, "car");
    EXPECT_EQ(calls, (Calls{"first 3 car", "second 3 car"}));

    scored.Leave(first);
    // Leaving again with an id that is already gone does nothing, and in particular does not
    // remove the other listener.
    scored.Leave(first);
    calls.clear();
    scored(5, "train");
    EXPECT_EQ(calls, (Calls{"second 5 train"}));
    EXPECT_EQ(scored.Count(), 1);
}

TEST(EventTest, MemberLeaveRemovesExactlyThatPair) {
    struct Case {
        const char* name;
        std::function<void(Event<int>&, Listener&, Listener&)> leave;
        Calls remaining;
    };
    // Object and member function must both match. Each row removes at most one of the three joined
    // pairs, and a pair that was never joined leaves the list unchanged.
    const Case cases[] = {
        {"a's Hit",
         [](Event<int>& e, Listener& a, Listener&) { e.Leave(&a, &Listener::HandleHit); },
         {"a.Miss1", "b.Hit1"}},
        {"a's Miss",
         [](Event<int>& e, Listener& a, Listener&) { e.Leave(&a, &Listener::HandleMiss); },
         {"a.Hit1", "b.Hit1"}},
        {"b's Hit",
         [](Event<int>& e, Listener&, Listener& b) { e.Leave(&b, &Listener::HandleHit); },
         {"a.Hit1", "a.Miss1"}},
        {"a pair never joined",
         [](Event<int>& e, Listener&, Listener& b) { e.Leave(&b, &Listener::HandleMiss); },
         {"a.Hit1", "a.Miss1", "b.Hit1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls calls;
        Listener a(calls, "a");
        Listener b(calls, "b");
        Event<int> hit;
        hit.Join(&a, &Listener::HandleHit);
        hit.Join(&a, &Listener::HandleMiss);
        hit.Join(&b, &Listener::HandleHit);
        c.leave(hit, a, b);
        hit.Raise(1);
        EXPECT_EQ(calls, c.remaining);
    }
}

// Joining the same pair twice makes two entries, and one Leave removes one of them, so a single
// call remains.
TEST(EventTest, APairJoinedTwiceLeavesOnceAtATime) {
    Calls calls;
    Listener a(calls, "a");
    Event<int> hit;
    hit.Join(&a, &Listener::HandleHit);
    hit.Join(&a, &Listener::HandleHit);
    hit.Leave(&a, &Listener::HandleHit);
    hit.Raise(1);
    EXPECT_EQ(calls, (Calls{"a.Hit1"}));
}

// ---- leaving and joining while the event is being raised

TEST(EventTest, ListenersLeftDuringARaiseAreNotCalledAfterwards) {
    struct Case {
        const char* name;
        int leaver;     // the listener that leaves, when called
        int left;       // the listener it removes
        Calls expected; // two raises
    };
    // A later listener removed in round 1 is never called, so "2:1" is missing. An earlier one has
    // already run by then, so "0:1" stays and only its second call disappears.
    const Case cases[] = {
        {"leaves itself", 1, 1, {"0:1", "1:1", "2:1", "0:2", "2:2"}},
        {"removes a later one", 0, 2, {"0:1", "1:1", "0:2", "1:2"}},
        {"removes an earlier one", 2, 0, {"0:1", "1:1", "2:1", "1:2", "2:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls calls;
        Event<int> raised;
        ListenerId ids[3];
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the loop variable changes. The ids are
            // captured by reference because they are still being filled in, and are read only once
            // Raise runs.
            ids[i] = raised.Join([&, i](int round) {
                calls.push_back(std::to_string(i) + ":" + std::to_string(round));
                if (i == c.leaver) raised.Leave(ids[c.left]);
            });
        }
        raised.Raise(1);
        raised.Raise(2);
        EXPECT_EQ(calls, c.expected);
        // When the leaver is called again in round 2 it leaves with an id already gone, so the
        // count must stay at 2.
        EXPECT_EQ(raised.Count(), 2);
    }
}

class SelfLeaving {
public:
    SelfLeaving(Calls& calls, Event<int>& event) : calls(calls), event(event) {}
    void HandleOnce(int value) {
        calls.push_back("once" + std::to_string(value));
        // Removes the entry whose callback is still running. The event must not destroy that
        // callback before it returns, and must still reach the listener after it in the same
        // raise.
        event.Leave(this, &SelfLeaving::HandleOnce);
    }

private:
    Calls& calls;
    Event<int>& event;
};

TEST(EventTest, AMemberListenerMayLeaveFromItsOwnCall) {
    Calls calls;
    Event<int> raised;
    SelfLeaving once(calls, raised);
    raised.Join(&once, &SelfLeaving::HandleOnce);
    raised.Join(Noting(calls, "after"));
    raised.Raise(1);
    raised.Raise(2);
    EXPECT_EQ(calls, (Calls{"once1", "after1", "after2"}));
}

// Many joins from inside a call: the running callback must stay where it is.
TEST(EventTest, ListenersJoinedDuringARaiseAreCalledFromTheNextOne) {
    Calls calls;
    Event<int> raised;
    std::string label = "joiner";
    bool joined = false;
    raised.Join([&](int round) {
        if (!joined) {
            joined = true;
            // A hundred joins are enough to make a growing list move its storage. The push after
            // the loop still reads captured variables, which would be gone if the running callback
            // had been moved or destroyed.
            for (int i = 0; i < 100; ++i) raised.Join(Noting(calls, "late" + std::to_string(i) + ":"));
        }
        calls.push_back(label + std::to_string(round));
    });
    raised.Raise(1);
    EXPECT_EQ(calls, (Calls{"joiner1"}));
    calls.clear();
    raised.Raise(2);
    // The joiner plus its hundred late listeners, which run in the order they joined. The joined
    // flag stops the second round from adding another hundred.
    ASSERT_EQ(calls.size(), 101u);
    EXPECT_EQ(calls.front(), "joiner2");
    EXPECT_EQ(calls.back(), "late99:2");
}

TEST(EventTest, LeaveAllRemovesEverythingJoinedByAnOwner) {
    Calls calls;
    Listener a(calls, "a");
    Listener b(calls, "b");
    Event<int> hit;
    hit.Join(&a, &Listener::HandleHit);
    // A lambda can be given an owner as the second argument, which puts it within reach of
    // LeaveAll beside that owner's member functions. The one joined without an owner has to
    // survive.
    hit.Join(Noting(calls, "a.lambda"), &a);
    hit.Join(&b, &Listener::HandleHit);
    hit.Join(&a, &Listener::HandleMiss);
    hit.Join(Noting(calls, "anonymous"));

    hit.LeaveAll(&a);
    hit.Raise(1);

    EXPECT_EQ(calls, (Calls{"b.Hit1", "anonymous1"}));
    EXPECT_EQ(hit.Count(), 2);
}

TEST(EventTest, LeaveAllDuringARaiseSkipsTheRestOfThatOwner) {
    Calls calls;
    Listener a(calls, "a");
    Event<int> hit;
    // Runs first and removes a listener still waiting in the same raise, so that listener is not
    // called even once. The second raise finds nothing left to remove, and this lambda is the one
    // entry counted.
    hit.Join([&](int) { hit.LeaveAll(&a); });
    hit.Join(&a, &Listener::HandleHit);
    hit.Raise(1);
    hit.Raise(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(hit.Count(), 1);
}

} // namespace
} // namespace engine
