#pragma once

namespace engine {

class World;

// Service access, the same in every platform-service module (audio, host,
// device): `X::In(world)` is the service installed on that world with
// `world.services().Set<X>(...)` / `Own<X>(...)`, and `X::Current()` is
// In(World::Current()). A world with nothing installed gets the module's
// headless default installed at first use, so what it records stays with that
// world; with no world at all a process-wide headless instance answers.
// Neither ever returns null. Here the default is RecordingVibration.
//
// The device's vibration motor.
class Vibration {
public:
    // Amplitude on the device's scale 1..255; defaultAmplitude leaves the
    // strength to the device (older phones have only one).
    static constexpr int defaultAmplitude = -1;

    virtual ~Vibration() = default;

    static Vibration& Current();
    static Vibration& In(World& world);

    // Stops a vibration in progress.
    virtual void Cancel() = 0;
    virtual void Vibrate(int milliseconds, int amplitude) = 0;

protected:
    Vibration() = default;
    Vibration(const Vibration&) = default;
    Vibration& operator=(const Vibration&) = default;
};

} // namespace engine
