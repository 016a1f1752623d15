/*
 * Checks the service registry reached through a World: one slot per interface type, filled either
 * by Set with a borrowed pointer or by Own with a unique_ptr, and read back by Get as a pointer
 * that is null when the slot is empty. The fakes make identity, lifetime and base-class offsets
 * observable through their label, their destruction flag and their two bases.
 */
#include "engine/core/Services.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual std::string Describe() const = 0;
};

class HostLink {
public:
    virtual ~HostLink() = default;
    virtual std::string Describe() const = 0;
};

class FakeSound : public SoundOutput {
public:
    explicit FakeSound(std::string label, bool* destroyed = nullptr)
        : label(std::move(label)), destroyed(destroyed) {}
    // Reports destruction through the caller's flag, so that flag must outlive the object. It
    // stays null for fakes whose lifetime is not under test.
    ~FakeSound() override {
        if (destroyed) *destroyed = true;
    }
    std::string Describe() const override { return "sound " + label; }

private:
    std::string label;
    bool* destroyed;
};

// One object behind two interfaces: the second base sits at an offset inside it.
class Device : public SoundOutput, public HostLink {
public:
    std::string Describe() const override { return "device"; }
};

TEST(ServicesTest, GetReturnsWhatWasSetForThatInterface) {
    World world;
    Services& services = world.services();
    FakeSound first("first");
    FakeSound second("second");
    EXPECT_EQ(services.Get<SoundOutput>(), nullptr);

    services.Set<SoundOutput>(&first);
    EXPECT_EQ(services.Get<SoundOutput>(), &first);
    EXPECT_EQ(services.Get<HostLink>(), nullptr);
    EXPECT_EQ(services.Get<FakeSound>(), nullptr); // keyed by the interface, not the class behind it

    // Setting an occupied slot replaces the pointer, and setting null empties it again. Both fakes
    // live on the stack, so the registry must not delete what Set receives.
    services.Set<SoundOutput>(&second);
    EXPECT_EQ(services.Get<SoundOutput>()->Describe(), "sound second");
    services.Set<SoundOutput>(nullptr);
    EXPECT_EQ(services.Get<SoundOutput>(), nullptr);
}

TEST(ServicesTest, OwnedServicesLiveAsLongAsTheWorld) {
    bool destroyed = false;
    {
        World world;
        // Own hands back the concrete type by reference, which stays usable after the unique_ptr
        // has been moved in.
        FakeSound& owned =
            world.services().Own<SoundOutput>(std::make_unique<FakeSound>("owned", &destroyed));
        EXPECT_EQ(world.services().Get<SoundOutput>(), &owned);
        EXPECT_EQ(world.services().Get<SoundOutput>()->Describe(), "sound owned");
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST(ServicesTest, OneObjectCanServeSeveralInterfaces) {
    World world;
    Device& device = world.services().Own<SoundOutput>(std::make_unique<Device>());
    world.services().Set<HostLink>(&device);

    HostLink* link = world.services().Get<HostLink>();
    SoundOutput* sound = world.services().Get<SoundOutput>();
    // The cast shifts the address to the HostLink base. A registry that stored the raw Device
    // address for both interfaces would fail here or call through the wrong vtable.
    EXPECT_EQ(link, static_cast<HostLink*>(&device));
    EXPECT_EQ(sound, static_cast<SoundOutput*>(&device));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Describe(), "device");
    EXPECT_EQ(sound->Describe(), "device");
}

} // namespace
} // namespace engine
