#pragma once

#include "engine/text/Language.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {

// The player texts by key, in the language of this start. The game installs its table once before it
// builds anything that shows a text; every board, caption and overlay reads its words through a key.
class Texts {
public:
    struct Entry {
        std::string_view key;
        std::string_view zh;
        std::string_view en;
    };

    static void Install(std::span<const Entry> table);
    static std::span<const Entry> Table();
    static void SetLanguage(Language language);
    static Language CurrentLanguage();

    // The key's text; the key itself (logged) when the table has no such key, so a slip shows on
    // screen instead of an empty box.
    static std::string Get(std::string_view key);
    // The key's text with "{n}" replaced by the number: "Level {n}".
    static std::string Format(std::string_view key, long long n);
    static const Entry* Find(std::string_view key);
};

} // namespace engine
