#pragma once

#include "engine/settings/SettingsData.h"

#include <string>
#include <string_view>

namespace engine {

// The settings file format: one flat JSON object, ints as JSON integers and strings as JSON strings.
class SettingsJson {
public:
    struct ReadResult {
        SettingsData data;
        std::string error; // empty when the text was a valid settings object
    };

    // Never throws: outside input that is not exactly our format comes back as an error saying why.
    // Trailing bytes after the object, a text over BoundedJson::maxBytes or nested too deep are errors.
    static ReadResult Read(std::string_view text);
    static std::string Write(const SettingsData& data);
};

} // namespace engine
