#pragma once

#include <string>
#include <vector>

namespace Tarvik {

// The rival names file, one name per line. Apart from the labels, so the parser of this outside
// input can be fuzzed on its own.
class RivalNames {
public:
    // Split at every line feed: a final line feed leaves an empty name after it, and a carriage
    // return before a line feed stays in its name.
    static std::vector<std::string> Split(const std::string& text);
};

} // namespace Tarvik
