/*
 * Cuts a text into lines in one forward pass, copying each piece; empty pieces are kept, so the
 * result is never empty.
 */
#include "game/scoring/RivalNames.h"

namespace Tarvik {

std::vector<std::string> RivalNames::Split(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

} // namespace Tarvik
