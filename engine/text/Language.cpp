#include "engine/text/Language.h"

#include <cstdlib>

namespace engine::LanguageChoice {

std::optional<Language> FromOption(std::string_view value) {
    if (value == "zh") return Language::zh;
    if (value == "en") return Language::en;
    return std::nullopt;
}

std::optional<Language> FromTag(std::string_view tag) {
    // "en_GB.UTF-8@euro": the language is what stands before the territory, the codeset and the modifier.
    const std::string_view language = tag.substr(0, tag.find_first_of("-_.@"));
    if (language.empty() || language == "C" || language == "POSIX") return std::nullopt;
    if (language.size() >= 2 && (language[0] == 'z' || language[0] == 'Z') && (language[1] == 'h' || language[1] == 'H'))
        return Language::zh;
    return Language::en;
}

std::string_view DeviceLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) return value;
    return {};
}

Language Choose(std::optional<Language> option, std::string_view hostLanguage, std::string_view deviceLocale) {
    if (option) return *option;
    // A host that names a language decides alone: the device is not asked past it.
    if (!hostLanguage.empty()) return FromTag(hostLanguage).value_or(Language::zh);
    return FromTag(deviceLocale).value_or(Language::zh);
}

Language ChooseFromEnvironment(std::optional<Language> option) {
    return Choose(option, {}, DeviceLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
}

const char* Code(Language language) { return language == Language::en ? "en" : "zh"; }

} // namespace engine::LanguageChoice
