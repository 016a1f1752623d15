/*
 * Checks how the JSON text of a host answer is split into a type and a msg, and which error text
 * comes back when it can't be. A table covers accepted and rejected shapes with the exact outputs
 * for each, and a second test covers input too deep or too long to be worth parsing.
 */
#include "engine/host/HostAnswer.h"

#include <gtest/gtest.h>

namespace {

// One input and all that the parser must leave behind. A rejected answer expects empty type and
// msg even where one of them was readable, as with a numeric msg beside a good type. An accepted
// one expects an empty error.
struct AnswerCase {
    const char* name;
    const char* text;
    bool ok;
    const char* type;
    const char* msg;
    const char* error;
};

TEST(HostAnswerTest, ReadsTypeAndMsgThroughTheirTextOrSaysWhyNot) {
    const AnswerCase cases[] = {
        {"numeric type", R"({"type": 7, "msg": "1"})", true, "7", "1", ""},
        {"string type", R"({"type": "7", "msg": "0"})", true, "7", "0", ""},
        {"members in any order, extra ones ignored", R"({"msg":"1","x":[1],"type":4})", true, "4", "1", ""},
        {"missing msg reads as empty", R"({"type": 4})", true, "4", "", ""},
        {"number msg", R"({"type": 7, "msg": 1})", false, "", "",
         R"(host answer's "msg" is not a string: {"type": 7, "msg": 1})"},
        {"object msg", R"({"type": 7, "msg": {"a": true}})", false, "", "",
         R"(host answer's "msg" is not a string: {"type": 7, "msg": {"a": true}})"},
        {"negative type", R"({"type": -3, "msg": ""})", true, "-3", "", ""},
        {"non-numeric string type is passed on", R"({"type": "seven"})", true, "seven", "", ""},
        {"not JSON", "type=7", false, "", "", "host answer is not JSON: type=7"},
        {"truncated JSON", R"({"type": 7,)", false, "", "", R"(host answer is not JSON: {"type": 7,)"},
        {"empty text", "", false, "", "", "host answer is not JSON: "},
        {"array", "[7, \"1\"]", false, "", "", "host answer is not a JSON object: [7, \"1\"]"},
        {"bare number", "7", false, "", "", "host answer is not a JSON object: 7"},
        {"no type", R"({"msg": "1"})", false, "", "", R"(host answer has no "type": {"msg": "1"})"},
        {"type null", R"({"type": null})", false, "", "",
         R"(host answer's "type" is neither a number nor a string: {"type": null})"},
        {"text after the object", R"({"type": 7} {"type": 8})", false, "", "",
         R"(host answer is not JSON: {"type": 7} {"type": 8})"},
        {"invalid UTF-8 inside an object msg", "{\"type\": 7, \"msg\": {\"a\": \"\xff\"}}", false, "", "",
         "host answer is not JSON: {\"type\": 7, \"msg\": {\"a\": \"\xff\"}}"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start with leftovers, so a path that returns without writing one of them
        // fails the comparison below.
        std::string type = "stale", msg = "stale", error = "stale";
        EXPECT_EQ(engine::ParseHostAnswer(c.text, type, msg, error), c.ok);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(msg, c.msg);
        EXPECT_EQ(error, c.error);
    }
}

TEST(HostAnswerTest, DeepOrHugeAnswersAreRejectedCheaplyAndQuotedInPart) {
    std::string type, msg, error;
    // The text before the brackets is 19 bytes, so with 100000 brackets and the closing brace the
    // whole is 100020 bytes, the count expected at the end of the error. A parser that recursed
    // once per bracket could run out of stack here.
    const std::string deep = "{\"type\": 7, \"msg\": " + std::string(100000, '[') + "}";
    EXPECT_FALSE(engine::ParseHostAnswer(deep, type, msg, error));
    EXPECT_LT(error.size(), 300u) << "the log line quotes the start of the answer only";
    EXPECT_TRUE(error.ends_with("(100020 bytes)")) << error;

    // This is well-formed JSON of a little over 2 MiB, yet it must be refused with the same "not
    // JSON" message, so length alone is enough for a rejection.
    const std::string huge = "{\"type\": 7, \"msg\": \"" + std::string(2 * 1024 * 1024, 'x') + "\"}";
    EXPECT_FALSE(engine::ParseHostAnswer(huge, type, msg, error));
    EXPECT_TRUE(error.starts_with("host answer is not JSON: {\"type\": 7")) << error.substr(0, 80);
}

} // namespace
