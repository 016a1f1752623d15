#include "engine/core/BoundedJson.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Checks syntax and depth without building anything; stops at the first value nested too deep, so
// the cost of a text of brackets is bounded by its length, not by a tree built from it.
class DepthCheck : public nlohmann::json_sax<Json> {
public:
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Enter() {
        tooDeep = ++depth > BoundedJson::maxDepth;
        return !tooDeep;
    }
    bool Leave() {
        --depth;
        return true;
    }
    int depth = 0;
};

} // namespace

Json BoundedJson::Parse(std::string_view text, std::string& error, std::size_t byteLimit) {
    error.clear();
    if (text.size() > byteLimit) {
        error = "longer than the limit of " + std::to_string(byteLimit) + " bytes";
        return Json(Json::value_t::discarded);
    }
    // The parser takes a NUL byte for the end of the text and would accept what comes before it.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        error = "not valid JSON (a NUL byte at offset " + std::to_string(nul) + ")";
        return Json(Json::value_t::discarded);
    }
    DepthCheck check;
    if (!Json::sax_parse(text, &check, nlohmann::detail::input_format_t::json, true)) {
        error =
            check.tooDeep ? "nested deeper than " + std::to_string(maxDepth) + " levels" : "not valid JSON";
        return Json(Json::value_t::discarded);
    }
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) error = "not valid JSON";
    return value;
}

std::string BoundedJson::Excerpt(std::string_view text, std::size_t length) {
    if (text.size() <= length) return std::string(text);
    return std::string(text.substr(0, length)) + "… (" + std::to_string(text.size()) + " bytes)";
}

} // namespace engine
