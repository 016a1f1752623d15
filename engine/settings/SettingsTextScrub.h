#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Makes a settings text that is damaged only inside single values one the JSON parser takes whole:
// bytes that are not UTF-8 inside a string become U+FFFD, and a number beyond the range of a double
// (1e400) becomes 0. Each token so replaced is marked, so the reader can treat the value under that
// key as a bad value of its key alone instead of losing the whole file to one byte.
class SettingsTextScrub {
public:
    struct Damage {
        bool badBytes = false;  // a string (key or value) with bytes that are not UTF-8
        std::string number;     // otherwise the number as written, beyond any double
    };

    struct Result {
        std::string text;
        // By the position of the token among the text's strings and numbers (keys included), in the
        // order the parser reports them: only the tokens replaced.
        std::map<std::size_t, Damage> damaged;
    };

    static Result Scrub(std::string_view text);
};

} // namespace engine
