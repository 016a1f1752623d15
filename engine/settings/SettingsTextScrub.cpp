/*
 * Copies a JSON text in one pass from front to back, replacing what the parser would refuse inside
 * a string or a number. Strings are checked through SequenceLength, numbers are tried with strtod,
 * and everything else is copied unchanged. One counter numbers strings and numbers together, and
 * its value is the key under which a replacement is recorded.
 */
#include "engine/settings/SettingsTextScrub.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `at` (overlong forms, surrogates and code points
// beyond U+10FFFF are not), or 0.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would spell U+0000 in three bytes; from A0 on the value needs all three.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else
        return 0;
    // Checked before any later byte is read, so a sequence cut off by the end of the text gives 0.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) { return StartsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

} // namespace

SettingsTextScrub::Result SettingsTextScrub::Scrub(std::string_view text) {
    Result result;
    result.text.reserve(text.size());
    std::size_t token = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '"') {
            bool bad = false;
            result.text += c;
            ++at;
            while (at < text.size() && text[at] != '"') {
                // An escape is copied as a pair so that an escaped quote does not end the string;
                // a backslash before a non-ASCII byte goes alone, leaving that byte to be checked.
                if (text[at] == '\\' && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0x80) {
                    result.text += text.substr(at, 2);
                    at += 2;
                } else if (static_cast<unsigned char>(text[at]) < 0x80) {
                    result.text += text[at++];
                } else if (const std::size_t length = SequenceLength(text, at)) {
                    result.text += text.substr(at, length);
                    at += length;
                } else {
                    // One byte is replaced at a time: E2 82 before a closing quote gives two
                    // replacements, and the quote still ends the string.
                    result.text += replacement;
                    ++at;
                    bad = true;
                }
            }
            if (at < text.size()) result.text += text[at++];
            if (bad) result.damaged[token].badBytes = true;
            ++token;
        } else if (StartsNumber(c)) {
            std::size_t end = at;
            while (end < text.size() && InNumber(text[end])) ++end;
            const std::string number(text.substr(at, end - at));
            // The parser refuses a number that overflows a double (and with it the whole file).
            if (std::isinf(std::strtod(number.c_str(), nullptr))) {
                // -1e400 becomes 0 as well, while 1e-400 does not turn infinite and stays as
                // written.
                result.text += '0';
                result.damaged[token].number = number;
            } else {
                result.text += number;
            }
            // Counted whether replaced or not, otherwise later positions would drift from the
            // parser's.
            ++token;
            at = end;
        } else {
            result.text += c;
            ++at;
        }
    }
    return result;
}

} // namespace engine
