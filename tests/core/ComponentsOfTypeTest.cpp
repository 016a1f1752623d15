/*
 * Compares a kept ComponentsOfType list with a fresh FindObjectsOfType search while the world
 * changes underneath it. One list lives through the whole test, so it has to notice additions,
 * switches and destruction by itself. After each change the list is read through In, filtered by
 * Live, and must equal the search result.
 */
#include "engine/core/ComponentsOfType.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace engine {
namespace {

// Marker is the type searched for. Other gives an entity a component that the search must pass
// over.
class Marker : public Component {};
class Other : public Component {};

// The kept list, filtered by Live, must find what a fresh search finds, in the same order, after
// every kind of change to the world: that is all its callers rely on.
TEST(ComponentsOfTypeTest, AgreesWithAFreshSearchAfterEveryChange) {
    World world;
    ComponentsOfType<Marker> kept;
    Entity& first = world.CreateEntity("First");
    first.AddComponent<Marker>();
    Entity* second = &world.CreateEntity("Second");
    second->AddComponent<Other>();
    Entity& parent = world.CreateEntity("Parent");
    Entity& child = world.CreateEntity("Child", &parent.transform());
    child.AddComponent<Marker>();

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // The changes build on each other, so their order matters: second must still exist when it
    // gains a marker and when it is destroyed, and the next step frees it. No later entry touches
    // it again.
    const Change changes[] = {
        {"nothing", [] {}},
        {"a marker added to an entity that had none", [&] { second->AddComponent<Marker>(); }},
        {"a second marker on one entity", [&] { first.AddComponent<Marker>(); }},
        {"an entity switched off", [&] { first.SetActive(false); }},
        {"a parent switched off", [&] { parent.SetActive(false); }},
        {"both back on", [&] {
             first.SetActive(true);
             parent.SetActive(true);
         }},
        {"a new entity", [&] { world.CreateEntity("Late").AddComponent<Marker>(); }},
        {"an entity destroyed, not yet freed", [&] { world.Destroy(second); }},
        {"a frame: it is freed", [&] { world.Step(1.0 / 60.0); }},
        {"a component destroyed and freed", [&] {
             world.Destroy(child.GetComponent<Marker>());
             world.Step(1.0 / 60.0);
         }},
    };
    for (const Change& change : changes) {
        change.make();
        std::vector<Marker*> expected;
        world.FindObjectsOfType(expected);
        std::vector<Marker*> found;
        for (Marker* marker : kept.In(world))
            if (ComponentsOfType<Marker>::Live(*marker)) found.push_back(marker);
        // Comparing the vectors checks the pointers, their order and their number, so a stale,
        // missing or doubled entry fails.
        EXPECT_EQ(found, expected) << change.name;
    }
}

} // namespace
} // namespace engine
