#include "engine/core/World.h"
#include "engine/time/TimedCalls.h"
#include "tests/core/WorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::HookRecorder;

// A call added while firing may sort before a call that is already due (float delays land a hair
// after the frame time); the due call still fires in this frame.
TEST(TimedCallsFireTest, ACallAddedWhileFiringDoesNotHoldBackCallsAlreadyDue) {
    TimedCalls calls;
    std::vector<std::string> fired;
    const int owner = 0;
    const double now = 1.0;
    calls.Add(&owner, "first", [&] {
        fired.push_back("first");
        calls.Add(&owner, "added", [&] { fired.push_back("added"); }, now);
    }, now - 0.5);
    calls.Add(&owner, "second", [&] { fired.push_back("second"); }, now + 5e-7);

    calls.Fire(now);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
    calls.Fire(now + 0.1);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "added"}));
}

class LateInvokeTest : public testing::WorldFixture {};

// A component whose entity is being destroyed has already had its calls cancelled by the time a
// later component's OnDestroy runs; a call made on it then must not outlive it.
TEST_F(LateInvokeTest, InvokeOnAComponentAlreadyEndedInThisDestroyPassIsDropped) {
    Entity& entity = world.CreateEntity("E");
    HookRecorder& first = Record(entity, "First");
    HookRecorder& second = Record(entity, "Second");
    Step();
    second.onDestroy = [&] { first.Invoke("Late", [&first] { first.Note("Late"); }, 0.0f); };
    world.Destroy(&entity);
    Step();

    EXPECT_EQ(world.timedCalls().PendingCount(), 0);
    Step(2); // would run the call on freed memory
}

} // namespace
} // namespace engine
