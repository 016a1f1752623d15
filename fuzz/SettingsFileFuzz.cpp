// The settings file as the game reads it: any bytes are either our format or an error saying why,
// never a crash or a hang; values of another kind come back apart, key by key; what is accepted is
// written back and read again to the same values.
#include "engine/settings/SettingsJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SettingsJson::ReadResult read = engine::SettingsJson::Read(text);
    if (!read.error.empty()) {
        // A bad file must not load half-way.
        if (!read.data.Empty() || !read.data.UnusableValues().empty() || !read.warnings.empty()) std::abort();
        return 0;
    }
    // A value of another kind is kept apart under its own key, never also among the values.
    for (const engine::SettingsData::Unusable& bad : read.data.UnusableValues())
        if (bad.what.empty() || read.data.Has(bad.key)) std::abort();
    // What is written back holds exactly the usable values: nothing unusable, no repeated key.
    engine::SettingsJson::ReadResult again =
        engine::SettingsJson::Read(engine::SettingsJson::Write(read.data));
    if (!again.error.empty() || again.data.Entries() != read.data.Entries() ||
        !again.data.UnusableValues().empty() || !again.warnings.empty())
        std::abort();
    return 0;
}
