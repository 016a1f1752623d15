/*
 * Checks the table of player texts entry by entry, then reads some of them through the engine's
 * text lookup in both languages. The lookup needs Install first, and the chosen language is shared
 * state that outlasts a test.
 */
#include "game/text/PlayerTexts.h"

#include "engine/core/Log.h"
#include "engine/text/Texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Tarvik {
namespace {

// The bytes are read as unsigned because a signed char above 0x7F would be negative and never
// match. UTF-8 continuation bytes end at 0xBF, so only lead bytes can match; an ellipsis, starting
// with 0xE2, passes.
bool HasCjk(std::string_view text) {
    // U+3000 and up, three bytes from 0xE3 on: CJK punctuation, ideographs, full-width forms.
    for (unsigned char c : text)
        if (c >= 0xE3 && c <= 0xEF) return true;
    return false;
}

TEST(PlayerTextsTest, EveryKeyHasBothTextsOnce) {
    std::set<std::string_view> keys;
    for (const engine::Texts::Entry& entry : PlayerTexts::Table()) {
        SCOPED_TRACE(std::string(entry.key));
        EXPECT_TRUE(keys.insert(entry.key).second) << "the key stands twice";
        EXPECT_FALSE(entry.zh.empty());
        EXPECT_FALSE(entry.en.empty());
        EXPECT_FALSE(HasCjk(entry.en)) << entry.en;
        // A number filled in is filled in both languages; line breaks the board counts on too.
        EXPECT_EQ(entry.zh.find("{n}") != std::string_view::npos, entry.en.find("{n}") != std::string_view::npos);
        EXPECT_EQ(entry.zh.find('\n') != std::string_view::npos, entry.en.find('\n') != std::string_view::npos);
    }
}

TEST(PlayerTextsTest, TextsComeInTheChosenLanguageWithTheirNumbers) {
    PlayerTexts::Install();
    engine::Texts::SetLanguage(engine::Language::en);
    EXPECT_EQ(engine::Texts::Get("result.next_level"), "Next level");
    EXPECT_EQ(engine::Texts::Format("level.label", 12), "Level 12");
    EXPECT_EQ(engine::Texts::Format("daily.day", 3), "Day 3");
    // Chinese comes second so that the language left behind is the one other tests expect.
    engine::Texts::SetLanguage(engine::Language::zh);
    EXPECT_EQ(engine::Texts::Get("result.next_level"), "下一关");
    // One more than a 32-bit int can hold, so a narrower number type would show here.
    EXPECT_EQ(engine::Texts::Format("level.label", 2147483648LL), "关卡 2147483648");
    EXPECT_EQ(engine::Texts::Format("continue.progress", 40), "完成40%");
    // Must exist before the lookup below, whose error it captures and then accepts.
    engine::LogCapture log;
    EXPECT_EQ(engine::Texts::Get("no.such.key"), "no.such.key") << "a slip shows on screen, not an empty box";
    EXPECT_EQ(log.AcceptError("No player text under the key no.such.key"), 1);
}

} // namespace
} // namespace Tarvik
