#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 to code points. Bad input never fails: each maximal ill-formed piece (a stray continuation
// byte, a truncated sequence, an overlong form, a surrogate, a value past U+10FFFF) reads as one
// U+FFFD and decoding goes on at the next byte that can start a character.
namespace engine::Utf8 {

inline constexpr char32_t replacement = U'\uFFFD';

// The character starting at text[position]; advances position past it. Call while
// position < text.size().
char32_t Next(std::string_view text, std::size_t& position);

std::u32string Decode(std::string_view text);
// Into out (cleared first), reusing its storage.
void Decode(std::string_view text, std::u32string& out);

} // namespace engine::Utf8
