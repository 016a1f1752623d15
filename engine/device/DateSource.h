#pragma once

#include <string>

namespace engine {

class World;

// Service access, the same in every platform-service module (audio, host,
// device): `X::In(world)` is the service installed on that world with
// `world.services().Set<X>(...)` / `Own<X>(...)`, and `X::Current()` is
// In(World::Current()). A world with nothing installed gets the module's
// headless default installed at first use, so what it records stays with that
// world; with no world at all a process-wide headless instance answers.
// Neither ever returns null. Here the default is SystemDateSource.
//
// The device's local calendar date, as ISO text "yyyy-MM-dd" ("2026-12-23"):
// the same text all day long, a different one the next day.
class DateSource {
public:
    virtual ~DateSource() = default;

    static DateSource& Current();
    static DateSource& In(World& world);

    virtual std::string LocalDateText() = 0;

protected:
    DateSource() = default;
    DateSource(const DateSource&) = default;
    DateSource& operator=(const DateSource&) = default;
};

} // namespace engine
