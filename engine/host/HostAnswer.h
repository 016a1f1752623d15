#pragma once

#include <string>

namespace engine {

// Reads one host answer, a JSON object {"type": ..., "msg": ...}. "type" may
// be a number (7) or a numeric string ("7") and is returned as its text;
// "msg" must be a string (a missing one reads as ""). On failure returns false
// with a one-line reason in `error` (not JSON, not an object, no "type", a
// "type" of another kind, a "msg" that is not a string).
// Interpreting type and msg is the game's business.
bool ParseHostAnswer(const std::string& text, std::string& type, std::string& msg, std::string& error);

} // namespace engine
