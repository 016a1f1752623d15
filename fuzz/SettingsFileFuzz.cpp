// The settings file as the game reads it: any bytes are either our format or an error saying why,
// never a crash or a hang; what is accepted is written back and read again to the same values.
#include "engine/settings/SettingsJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SettingsJson::ReadResult read = engine::SettingsJson::Read(text);
    if (!read.error.empty()) {
        if (!read.data.Empty()) std::abort(); // a bad file must not load half-way
        return 0;
    }
    engine::SettingsJson::ReadResult again =
        engine::SettingsJson::Read(engine::SettingsJson::Write(read.data));
    if (!again.error.empty() || again.data.Entries() != read.data.Entries()) std::abort();
    return 0;
}
