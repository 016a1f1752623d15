#pragma once

#include "engine/settings/SettingsData.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The settings file format: one flat JSON object, ints as JSON integers and strings as JSON strings.
// A leading byte-order mark is dropped. A value of any other kind under a key, a string with bytes
// that are not UTF-8 and a number beyond any double (1e400) come back in SettingsData's unusable
// values, for that key alone to be repaired; only a nested value, or text that is not one JSON
// object, makes the whole file unreadable. Written compact, one line.
class SettingsJson {
public:
    struct ReadResult {
        SettingsData data;
        std::string error;                 // empty when the text was a valid settings object
        std::vector<std::string> warnings; // what was odd but read (a key given twice), for the log
    };

    // Never throws: outside input that is not exactly our format comes back as an error saying why.
    // Trailing bytes after the object, a text over BoundedJson::maxBytes or nested too deep are errors.
    static ReadResult Read(std::string_view text);
    static std::string Write(const SettingsData& data);
    static std::string Write(const SettingsData::Map& entries);
};

} // namespace engine
