#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The languages the player texts are written in. Chinese is the game as it always was; English is
// for players who read English first.
enum class Language { zh, en };

// Which language a start plays in. Nothing of it is saved: the device or the host decides anew at
// each start.
namespace LanguageChoice {

// "zh" or "en" exactly (the command line's and the address's values); anything else is none.
std::optional<Language> FromOption(std::string_view value);
// A language tag or a locale name ("zh-CN", "zh_TW.UTF-8", "en-US", "fr"): Chinese for zh*, English for
// any other named language, none when it names no language ("", "C", "POSIX", "C.UTF-8").
std::optional<Language> FromTag(std::string_view tag);
// The locale that decides the messages' language, as the C library reads it: LC_ALL, then LC_MESSAGES,
// then LANG, the first that is set and not empty (null: unset).
std::string_view DeviceLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The option wins, then the host's language (when the host gives one, the device is not asked), then
// the device's; Chinese when none names a language.
Language Choose(std::optional<Language> option, std::string_view hostLanguage, std::string_view deviceLocale);
// The same for this process: the option, no host, the environment's locale.
Language ChooseFromEnvironment(std::optional<Language> option);

const char* Code(Language language);

} // namespace LanguageChoice

} // namespace engine
