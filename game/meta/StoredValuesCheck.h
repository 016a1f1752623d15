#pragma once

#include <string>

namespace engine {
class SettingsStore;
}

namespace Tarvik {

// Looks at what the settings store read before the game uses it: a value the game cannot use (a
// negative level, a switch of 7, a number stored as text, a text stored as a number) is logged and
// replaced by a sound one, after a copy of the values as read has been kept aside. Settings so large that
// a save could come near the limit a start reads lose the keys the game does not use.
class StoredValuesCheck {
public:
    // Returns how many values were replaced or dropped.
    static int Repair(engine::SettingsStore& store);
};

} // namespace Tarvik
