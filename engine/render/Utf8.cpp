#include "engine/render/Utf8.h"

namespace engine::Utf8 {

namespace {

struct Lead {
    int length;         // bytes in the sequence, 0 for a byte that cannot start one
    char32_t bits;      // the lead byte's payload
    unsigned char low;  // allowed range of the second byte: excludes overlongs,
    unsigned char high; // surrogates and values past U+10FFFF
};

Lead Classify(unsigned char byte) {
    if (byte < 0x80) return {1, byte, 0, 0};
    if (byte < 0xC2) return {0, 0, 0, 0};
    if (byte < 0xE0) return {2, byte & 0x1Fu, 0x80, 0xBF};
    if (byte == 0xE0) return {3, byte & 0x0Fu, 0xA0, 0xBF};
    if (byte == 0xED) return {3, byte & 0x0Fu, 0x80, 0x9F};
    if (byte < 0xF0) return {3, byte & 0x0Fu, 0x80, 0xBF};
    if (byte == 0xF0) return {4, byte & 0x07u, 0x90, 0xBF};
    if (byte < 0xF4) return {4, byte & 0x07u, 0x80, 0xBF};
    if (byte == 0xF4) return {4, byte & 0x07u, 0x80, 0x8F};
    return {0, 0, 0, 0};
}

} // namespace

char32_t Next(std::string_view text, std::size_t& position) {
    auto byte = static_cast<unsigned char>(text[position++]);
    Lead lead = Classify(byte);
    if (lead.length == 1) return lead.bits;
    if (lead.length == 0) return replacement;
    char32_t value = lead.bits;
    for (int i = 1; i < lead.length; ++i) {
        if (position >= text.size()) return replacement;
        auto next = static_cast<unsigned char>(text[position]);
        unsigned char low = i == 1 ? lead.low : 0x80, high = i == 1 ? lead.high : 0xBF;
        // The offending byte is not consumed: it may start the next character.
        if (next < low || next > high) return replacement;
        value = (value << 6) | (next & 0x3Fu);
        ++position;
    }
    return value;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    Decode(text, out);
    return out;
}

void Decode(std::string_view text, std::u32string& out) {
    out.clear();
    for (std::size_t position = 0; position < text.size();) out.push_back(Next(text, position));
}

} // namespace engine::Utf8
