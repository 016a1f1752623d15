/*
 * Turns recorded frames into lines of JSON text and reads such text back. Writing makes one line
 * at a time: a header, a line for each frame and an end line with the frame count and a digest.
 * Reading checks the lines in ReplayFile::Parse but keeps no parsed frames, only the text, the
 * offset of each frame line and the frames where the delta time changes; ReplayFile::Frame parses
 * a single line again from these. Query answers and dates are also gathered into flat lists. A
 * delta time is written only when it differs from the previous one, so both reading paths have to
 * carry the last value along.
 */
#include "engine/replay/ReplayFile.h"

#include "engine/core/BoundedJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>

namespace engine {

namespace {

using Json = nlohmann::ordered_json; // written: fields in a fixed order
using In = nlohmann::json;           // read
using Kind = DeviceEvent::Kind;

struct KindName {
    Kind kind;
    const char* name;
};
// These names are part of the file format: FrameLine writes them through NameOf and ParseEvent
// looks them up. Renaming one makes existing recordings fail as an unknown input event.
constexpr KindName kindNames[] = {
    {Kind::pointerDown, "down"}, {Kind::pointerUp, "up"},   {Kind::pointerMove, "move"},
    {Kind::backDown, "back"},    {Kind::backUp, "back_up"}, {Kind::focusGained, "focus"},
    {Kind::focusLost, "blur"},   {Kind::paused, "pause"},   {Kind::resumed, "resume"},
    {Kind::resized, "size"},     {Kind::quit, "quit"},      {Kind::drawn, "draw"},
};

const char* NameOf(Kind kind) {
    for (const KindName& entry : kindNames)
        if (entry.kind == kind) return entry.name;
    // No table entry has this name, so ParseEvent refuses a line that holds it.
    return "?";
}

// The kinds that carry an x and a y. FrameLine and ParseEvent both ask here, so the item length
// written and the one required agree.
bool IsPointer(Kind kind) {
    return kind == Kind::pointerDown || kind == Kind::pointerUp || kind == Kind::pointerMove;
}

// Takes just the form DigestText writes: 16 digits, lower case. Sixteen digits of 4 bits fill the
// 64 exactly, so the shift loses nothing. On a bad digit out keeps a partial value.
bool ParseHex(const In& value, std::uint64_t& out) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 16) return false;
    out = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        out = out << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}

std::string BytesToHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // Read as unsigned, because a plain char may be negative and c >> 4 would then index before
    // the digits. Byte 0xC3 gives "c3".
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// The reverse of BytesToHex, lower case only. An empty text succeeds with no bytes; after a bad
// digit, bytes holds what came before it.
bool HexToBytes(const std::string& text, std::string& bytes) {
    // An odd length is refused first, so text[i + 1] below stays inside the text.
    if (text.size() % 2) return false;
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        auto digit = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        // For "c3": high is 12 and low is 3, and 12 << 4 | 3 is 195, the byte 0xC3.
        bytes += static_cast<char>(high << 4 | low);
    }
    return true;
}

// Lets the JSON library judge: with its default strict handling dump() throws on a string that is
// not UTF-8. The dumped text itself is thrown away.
bool ValidUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

// The type is checked first because get<double>() throws on a value that is not a number. Integers
// pass too, so 5 reads as 5.0.
bool FiniteNumber(const In& value, double& out) {
    if (!value.is_number()) return false;
    out = value.get<double>();
    return std::isfinite(out);
}

// Reads one item of "in", such as ["down", 120, 40] or ["focus"]. The name decides how many values
// must follow and their ranges; fields the kind doesn't use keep their defaults. On false, why
// holds the reason.
bool ParseEvent(const In& item, DeviceEvent& event, std::string& why) {
    if (!item.is_array() || item.empty() || !item[0].is_string()) {
        why = "an input event is not [\"kind\", ...]";
        return false;
    }
    const std::string& name = item[0].get_ref<const std::string&>();
    const KindName* found = nullptr;
    for (const KindName& entry : kindNames)
        if (name == entry.name) found = &entry;
    if (!found) {
        why = "unknown input event \"" + name.substr(0, 32) + "\"";
        return false;
    }
    event = DeviceEvent{};
    event.kind = found->kind;
    if (IsPointer(event.kind)) {
        double x = 0, y = 0;
        // The size test has to come first: indexing a const array past its end is undefined in the
        // JSON library, and || stops before item[1] is touched.
        if (item.size() != 3 || !FiniteNumber(item[1], x) || !FiniteNumber(item[2], y) ||
            std::fabs(x) > 1e6 || std::fabs(y) > 1e6) {
            why = "a pointer event needs a finite x and y";
            return false;
        }
        event.position = {static_cast<float>(x), static_cast<float>(y)};
    } else if (event.kind == Kind::resized) {
        // The range is tested as long long before narrowing to int: 4294967297 would otherwise
        // turn into 1 and pass. A fraction such as 1920.0 is refused too, as it is not an integer
        // in JSON.
        if (item.size() != 3 || !item[1].is_number_integer() || !item[2].is_number_integer() ||
            item[1].get<long long>() < 1 || item[2].get<long long>() < 1 ||
            item[1].get<long long>() > 100000 || item[2].get<long long>() > 100000) {
            why = "a size event needs a width and height from 1 to 100000";
            return false;
        }
        event.width = item[1].get<int>();
        event.height = item[2].get<int>();
    } else if (event.kind == Kind::drawn) {
        double ms = 0;
        if (item.size() != 3 || !FiniteNumber(item[1], ms) || ms < 0.0 || ms > 1e6 ||
            !item[2].is_number_integer() || item[2].get<long long>() < 0 || item[2].get<long long>() > 100) {
            why = "a draw event needs a time from 0 to 1000000 ms and a step from 0 to 100";
            return false;
        }
        event.drawMs = static_cast<float>(ms);
        event.step = item[2].get<int>();
    } else if (item.size() != 1) {
        why = "the event \"" + name + "\" takes no values";
        return false;
    }
    return true;
}

// Appends without clearing, so callers pass an empty list. On false the texts before the bad item
// are still in out.
bool ParseStrings(const In& value, std::vector<std::string>& out) {
    if (!value.is_array()) return false;
    for (const In& item : value) {
        if (!item.is_string()) return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}

// lastDelta goes in as the previous frame's delta time and comes out as this frame's, changed only
// by a "dt" field. Lines with dt 0.016, no dt and dt 0.02 give 0.016, 0.016 and 0.02. Unknown
// fields fail the line instead of being skipped.
bool ParseFrame(const In& line, double& lastDelta, ReplayFrame& frame, std::string& why) {
    for (auto it = line.begin(); it != line.end(); ++it) {
        const std::string& key = it.key();
        const In& value = it.value();
        if (key == "dt") {
            // A hidden window (a paused app) makes one frame as long as the pause: days, perhaps.
            if (!FiniteNumber(value, lastDelta) || lastDelta < 0.0 || lastDelta > ReplayFile::maxFrameSeconds) {
                why = "\"dt\" is not a frame length from 0 to 10000000 s";
                return false;
            }
        } else if (key == "in") {
            if (!value.is_array()) {
                why = "\"in\" is not a list";
                return false;
            }
            for (const In& item : value) {
                DeviceEvent event;
                if (!ParseEvent(item, event, why)) return false;
                frame.events.push_back(event);
            }
        } else if (key == "host") {
            if (!ParseStrings(value, frame.hostAnswers)) {
                why = "\"host\" is not a list of texts";
                return false;
            }
        } else if (key == "ask") {
            if (!value.is_array()) {
                why = "\"ask\" is not a list";
                return false;
            }
            for (const In& item : value) {
                // The JSON type tells the two kinds of query apart: [true, "en"] becomes a flag
                // answer followed by a text answer, in the order asked.
                if (item.is_boolean())
                    frame.queries.push_back({false, item.get<bool>(), {}});
                else if (item.is_string())
                    frame.queries.push_back({true, false, item.get<std::string>()});
                else {
                    why = "a query answer is neither true/false nor a text";
                    return false;
                }
            }
        } else if (key == "date") {
            if (!ParseStrings(value, frame.dates)) {
                why = "\"date\" is not a list of texts";
                return false;
            }
        } else if (key == "sum") {
            std::uint64_t digest = 0;
            if (!ParseHex(value, digest)) {
                why = "\"sum\" is not 16 hex digits";
                return false;
            }
            frame.digest = digest;
        } else {
            why = "unknown field \"" + key.substr(0, 32) + "\"";
            return false;
        }
    }
    // A "dt" is accepted only from 0 up, so a negative value here means that no frame has set one
    // yet.
    if (!line.contains("dt") && lastDelta < 0.0) {
        why = "the first frame has no \"dt\"";
        return false;
    }
    frame.unscaledDeltaTime = lastDelta;
    return true;
}

// The format number is checked before the other fields, so a file in another format is reported as
// that and not as a damaged header. The game version must match exactly.
bool ParseHeader(const In& line, std::string_view expectedGameVersion, ReplayFile& out, std::string& why) {
    if (!line.is_object() || !line.contains("tarvik_replay")) {
        why = "not a Tarvik replay (no \"tarvik_replay\" header)";
        return false;
    }
    const In& format = line["tarvik_replay"];
    if (!format.is_number_integer() || format.get<long long>() != ReplayFile::formatVersion) {
        why = "replay format " + format.dump().substr(0, 32) + ", this game reads format " +
              std::to_string(ReplayFile::formatVersion);
        return false;
    }
    if (!line.contains("game") || !line["game"].is_string()) {
        why = "the header names no game version";
        return false;
    }
    out.gameVersion = line["game"].get<std::string>();
    if (out.gameVersion != expectedGameVersion) {
        why = "recorded by Tarvik " + out.gameVersion.substr(0, 32) + ", this is Tarvik " +
              std::string(expectedGameVersion) + "; replays only play back on the version that recorded them";
        return false;
    }
    if (!line.contains("args") || !ParseStrings(line["args"], out.args)) {
        why = "the header's \"args\" is not a list of texts";
        return false;
    }
    // Having no settings and having empty ones stay apart: null or a missing field leaves the
    // optional empty, while "" gives a value of length zero. When both fields are present,
    // "settings_hex" wins.
    out.settings.reset();
    if (line.contains("settings_hex")) {
        std::string bytes;
        if (!line["settings_hex"].is_string() ||
            !HexToBytes(line["settings_hex"].get<std::string>(), bytes)) {
            why = "the header's \"settings_hex\" is not hex";
            return false;
        }
        out.settings = bytes;
    } else if (line.contains("settings") && !line["settings"].is_null()) {
        if (!line["settings"].is_string()) {
            why = "the header's \"settings\" is neither a text nor null";
            return false;
        }
        out.settings = line["settings"].get<std::string>();
    }
    return true;
}

} // namespace

std::string ReplayFile::HeaderLine(std::string_view gameVersion, const std::vector<std::string>& args,
                                   const std::optional<std::string>& settings) {
    Json header = {{"tarvik_replay", formatVersion}, {"game", gameVersion}};
    Json list = Json::array();
    // An argument that is not UTF-8 becomes "?" instead of being dropped, so the others keep their
    // positions.
    for (const std::string& arg : args) list.push_back(ValidUtf8(arg) ? arg : std::string("?"));
    header["args"] = list;
    // The settings go as text when they can, as hex when the file is not even UTF-8.
    if (!settings)
        header["settings"] = nullptr;
    else if (ValidUtf8(*settings))
        header["settings"] = *settings;
    else
        header["settings_hex"] = BytesToHex(*settings);
    // This dump() is the strict one and throws on invalid UTF-8. Arguments and settings were dealt
    // with above; gameVersion has to arrive as valid UTF-8.
    return header.dump();
}

// previousDeltaTime must be the value of the frame written just before. For the first frame pass
// one that no frame can have, such as a negative number, since ParseFrame insists on a "dt" there.
// Empty lists are left out, so a frame with nothing new is just {}.
std::string ReplayFile::FrameLine(const ReplayFrame& frame, double previousDeltaTime) {
    Json line = Json::object();
    // Exact comparison is right here: the JSON library writes doubles so that they read back to
    // the same value, and even a tiny difference has to reach the replay.
    if (frame.unscaledDeltaTime != previousDeltaTime) line["dt"] = frame.unscaledDeltaTime;
    if (!frame.events.empty()) {
        Json events = Json::array();
        for (const DeviceEvent& event : frame.events) {
            Json item = Json::array({NameOf(event.kind)});
            if (IsPointer(event.kind)) {
                item.push_back(event.position.x);
                item.push_back(event.position.y);
            } else if (event.kind == Kind::resized) {
                item.push_back(event.width);
                item.push_back(event.height);
            } else if (event.kind == Kind::drawn) {
                item.push_back(event.drawMs);
                item.push_back(event.step);
            }
            events.push_back(item);
        }
        line["in"] = events;
    }
    auto texts = [](const std::vector<std::string>& values) {
        Json list = Json::array();
        for (const std::string& value : values) list.push_back(value);
        return list;
    };
    if (!frame.hostAnswers.empty()) line["host"] = texts(frame.hostAnswers);
    if (!frame.queries.empty()) {
        Json answers = Json::array();
        for (const HostQueryAnswer& answer : frame.queries)
            answers.push_back(answer.isText ? Json(answer.text) : Json(answer.flag));
        line["ask"] = answers;
    }
    if (!frame.dates.empty()) line["date"] = texts(frame.dates);
    if (frame.digest) line["sum"] = DigestText(*frame.digest);
    // Texts from the host that are not UTF-8 are replaced rather than lost with the whole line.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// frameCount has to equal the number of frame lines written before it, because Parse compares the
// two and refuses the file when they differ.
std::string ReplayFile::EndLine(std::size_t frameCount, std::uint64_t digest) {
    return Json{{"end", frameCount}, {"sum", DigestText(digest)}}.dump();
}

// Call only after a successful Parse and with an index below the number of frames; the index is
// not checked.
ReplayFrame ReplayFile::Frame(std::size_t index) const {
    const std::size_t start = frameStarts[index];
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The line was read once already; it reads the same again.
    std::string ignored;
    const In line = BoundedJson::Parse(std::string_view(text).substr(start, end - start), ignored, maxLineBytes);
    // Finds the first change after this frame; the one before it is in force. With changes at
    // frames 0, 5 and 9, index 7 stops at 9 and steps back to 5, and index 5 also gets its own
    // entry.
    auto change = std::upper_bound(deltaChanges.begin(), deltaChanges.end(), index,
                                   [](std::size_t frame, const DeltaChange& at) { return frame < at.frame; });
    double delta = change == deltaChanges.begin() ? 0.0 : std::prev(change)->seconds;
    ReplayFrame frame;
    ParseFrame(line, delta, frame, ignored);
    return frame;
}

// Fills out only on true; on failure out is empty and error says why, with the line number where a
// line is at fault. A recording without an end line still succeeds, with complete left false.
bool ReplayFile::Parse(std::string textIn, std::string_view expectedGameVersion, ReplayFile& out,
                       std::string& error) {
    out = ReplayFile{};
    if (textIn.size() > maxFileBytes) {
        error = "the replay file is larger than " + std::to_string(maxFileBytes >> 20) + " MB";
        return false;
    }
    out.text = std::move(textIn);
    // Views the text after its move into out, so out.text must not change while the loop runs. The
    // failure path resets out and returns at once.
    const std::string_view text = out.text;
    // One place per line at most, reserved at once: a growing list would hold up to twice that.
    out.frameStarts.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    size_t lineNumber = 0;
    size_t at = 0;
    bool ended = false;
    bool haveHeader = false;
    // Marks that no delta time has been read yet; ParseFrame relies on it being negative.
    double lastDelta = -1.0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        const bool lastLineUnfinished = end == std::string_view::npos;
        if (lastLineUnfinished) end = text.size();
        const size_t lineStart = at;
        const std::string_view lineText = text.substr(at, end - at);
        // Steps over the newline. For an unfinished last line this is size() + 1, which ends the
        // loop.
        at = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& why) {
            error = "replay line " + std::to_string(lineNumber) + ": " + why;
            out = ReplayFile{};
            return false;
        };
        // Blank lines are skipped, even after the end line, but they were counted above, so the
        // number in a message matches the file.
        if (lineText.empty()) continue;
        if (ended) return fail("text after the end line");
        if (lineText.size() > maxLineBytes) return fail("longer than 1 MB");
        std::string parseError;
        const In line = BoundedJson::Parse(lineText, parseError, maxLineBytes);
        // A run that died while writing leaves half a last line: the frames before it still replay.
        if (line.is_discarded() && lastLineUnfinished && haveHeader) break;
        if (line.is_discarded()) return fail(parseError + " (the file is damaged)");
        std::string why;
        if (!haveHeader) {
            if (!ParseHeader(line, expectedGameVersion, out, why)) return fail(why);
            haveHeader = true;
            continue;
        }
        if (!line.is_object()) return fail("not a JSON object");
        if (line.contains("end")) {
            const In& count = line["end"];
            // After three frame lines "end" must be 3. Frames lost from the middle are noticed
            // this way even when the lines left over are all valid.
            if (!count.is_number_unsigned() || count.get<std::uint64_t>() != out.frameStarts.size())
                return fail("the end line counts " + count.dump().substr(0, 24) + " frames, the file holds " +
                            std::to_string(out.frameStarts.size()) + " (the file is damaged)");
            if (!line.contains("sum") || !ParseHex(line["sum"], out.finalDigest))
                return fail("the end line has no digest");
            ended = true;
            continue;
        }
        ReplayFrame frame;
        const double deltaBefore = lastDelta;
        if (!ParseFrame(line, lastDelta, frame, why)) return fail(why);
        const auto index = static_cast<std::uint32_t>(out.frameStarts.size());
        // Frame 0 gets an entry, then only frames whose value differs: 0.016, 0.016, 0.02 store
        // {0, 0.016} and {2, 0.02}. This has to run before the push below, as index and the
        // empty() test count the earlier frames.
        if (out.frameStarts.empty() || lastDelta != deltaBefore) out.deltaChanges.push_back({index, lastDelta});
        // Offsets are kept in 32 bits, so maxFileBytes must stay below 4 GB.
        out.frameStarts.push_back(static_cast<std::uint32_t>(lineStart));
        // Answers and dates are moved into run-long lists in file order, without their frame.
        // Events and host answers are dropped here; Frame reads them from the text again.
        for (HostQueryAnswer& answer : frame.queries) out.queries.push_back(std::move(answer));
        for (std::string& date : frame.dates) out.dates.push_back(std::move(date));
    }
    if (!haveHeader) {
        error = "the replay file is empty";
        out = ReplayFile{};
        return false;
    }
    // Only when this is true has finalDigest been read from the file.
    out.complete = ended;
    out.deltaChanges.shrink_to_fit();
    return true;
}

// Pads with zeros to the 16 digits ParseHex demands: 255 becomes "00000000000000ff". The
// seventeenth char holds the terminating zero.
std::string DigestText(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

} // namespace engine
