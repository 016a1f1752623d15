/*
 * Checks how the game's language is chosen from three sources in falling priority: an explicit
 * option, a tag from the host, and the device's locale variables. The table test passes all the
 * inputs as arguments, so it needs no particular environment. The last test changes the real
 * process environment, and therefore saves the variables first and puts them back at the end.
 */
#include "engine/text/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

using LanguageChoice::Choose;
using LanguageChoice::DeviceLocale;

constexpr std::optional<Language> none = std::nullopt;

// A source that is present decides alone, even when it names no language: host "C" gives Chinese
// although LANG is en_US.UTF-8.
TEST(LanguageChoiceTest, TheOptionThenTheHostThenTheDeviceDecide) {
    struct Case {
        const char* name;
        std::optional<Language> option;
        const char* host;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    } cases[] = {
        {"nothing anywhere: Chinese, as the game always was", none, "", nullptr, nullptr, nullptr, Language::zh},
        {"the C locale", none, "", nullptr, nullptr, "C", Language::zh},
        {"C with a codeset", none, "", nullptr, nullptr, "C.UTF-8", Language::zh},
        {"POSIX", none, "", nullptr, nullptr, "POSIX", Language::zh},
        {"a Chinese locale", none, "", nullptr, nullptr, "zh_CN.UTF-8", Language::zh},
        {"Taiwan's", none, "", nullptr, nullptr, "zh_TW", Language::zh},
        {"an English locale", none, "", nullptr, nullptr, "en_US.UTF-8", Language::en},
        {"any other named language reads English", none, "", nullptr, nullptr, "de_DE.UTF-8", Language::en},
        {"a modifier", none, "", nullptr, nullptr, "fr_FR@euro", Language::en},
        {"LC_ALL over LANG", none, "", "en_GB.UTF-8", nullptr, "zh_CN.UTF-8", Language::en},
        {"LC_ALL over LC_MESSAGES", none, "", "zh_CN.UTF-8", "en_US.UTF-8", nullptr, Language::zh},
        {"LC_MESSAGES over LANG", none, "", nullptr, "en_US.UTF-8", "zh_CN.UTF-8", Language::en},
        {"an empty LC_ALL is unset", none, "", "", "en_US.UTF-8", "zh_CN.UTF-8", Language::en},
        {"LC_ALL=C wins over an English LANG", none, "", "C", nullptr, "en_US.UTF-8", Language::zh},
        {"the host over the device", none, "en", nullptr, nullptr, "zh_CN.UTF-8", Language::en},
        {"a host's Chinese tag", none, "zh-Hans-CN", nullptr, nullptr, "en_US.UTF-8", Language::zh},
        {"a host's other language", none, "ja", nullptr, nullptr, "zh_CN.UTF-8", Language::en},
        {"a host that names none decides alone", none, "C", nullptr, nullptr, "en_US.UTF-8", Language::zh},
        {"the option over the host", Language::zh, "en", nullptr, nullptr, "en_US.UTF-8", Language::zh},
        {"the option over the device", Language::en, "", nullptr, nullptr, "zh_CN.UTF-8", Language::en},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DeviceLocale reduces the three variables to one before Choose sees them: "",
        // "en_US.UTF-8" and "zh_CN.UTF-8" yield the middle one, hence English.
        EXPECT_EQ(Choose(c.option, c.host, DeviceLocale(c.lcAll, c.lcMessages, c.lang)), c.expected);
    }
}

TEST(LanguageChoiceTest, OnlyZhAndEnAreOptions) {
    EXPECT_EQ(LanguageChoice::FromOption("zh"), Language::zh);
    EXPECT_EQ(LanguageChoice::FromOption("en"), Language::en);
    // Options match exactly, unlike locales: "zh_CN" is refused here though the same text in LANG
    // selects Chinese.
    for (const char* refused : {"", "EN", "en-US", "fr", "zh_CN"}) EXPECT_EQ(LanguageChoice::FromOption(refused), none) << refused;
}

// The process's own environment, as the desktop reads it at start.
TEST(LanguageChoiceTest, TheEnvironmentIsReadInTheCLibrarysOrder) {
    // The value is copied into a string because the pointer from getenv may become invalid once
    // setenv changes the variable.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
    for (Saved& s : saved)
        if (const char* value = std::getenv(s.name)) s.value = value;
    // Set to empty rather than left alone, so a value from the outer environment cannot override
    // the two below.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "en_US.UTF-8", 1);
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(LanguageChoice::ChooseFromEnvironment(none), Language::en);
    EXPECT_EQ(LanguageChoice::ChooseFromEnvironment(Language::zh), Language::zh);
    // With LC_ALL empty and LC_MESSAGES gone, LANG is the one left to decide, so the answer turns
    // Chinese.
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(LanguageChoice::ChooseFromEnvironment(none), Language::zh);
    // A variable that was absent is removed again, not left empty. The EXPECT checks above do not
    // end the test on failure, so this still runs.
    for (const Saved& s : saved) {
        if (s.value) setenv(s.name, s.value->c_str(), 1);
        else unsetenv(s.name);
    }
}

} // namespace
} // namespace engine
