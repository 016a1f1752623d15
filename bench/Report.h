#pragma once

#include <cstdio>
#include <string>

namespace bench {

// One figure per line, `name value unit`, so runs compare line by line.
inline void Figure(const std::string& name, double value, const std::string& unit) {
    std::printf("%s %.3f %s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

} // namespace bench
