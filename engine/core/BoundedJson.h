#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON that comes from outside the program (files, the host) within fixed bounds, so a damaged
// or hostile text is cheap to reject: at most maxBytes long, nested at most maxDepth deep, exactly one
// value with nothing after it.
class BoundedJson {
public:
    static constexpr std::size_t maxBytes = 1024 * 1024;
    static constexpr int maxDepth = 32;

    // The value, or a discarded value with a one-line reason in `error`.
    static nlohmann::json Parse(std::string_view text, std::string& error, std::size_t byteLimit = maxBytes);

    // The first `length` bytes of text for a log line, marked when cut.
    static std::string Excerpt(std::string_view text, std::size_t length = 200);
};

} // namespace engine
