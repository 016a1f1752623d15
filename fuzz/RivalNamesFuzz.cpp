// The rival names file: one name per line. The names joined with line feeds give back the text.
#include "game/scoring/RivalNames.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> names = Tarvik::RivalNames::Split(text);
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) joined += (i ? "\n" : "") + names[i];
    if (joined != text) std::abort();
    return 0;
}
