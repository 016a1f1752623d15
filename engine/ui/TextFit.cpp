/*
 * Shrinks a text step by step until it fits its box, trying at each size the text as it stands and
 * then its wrapped form. Wrap fills lines greedily by measured width, and Fit measures the result
 * again because a lone word can still be too wide.
 */
#include "engine/ui/TextFit.h"

#include <algorithm>

namespace engine {

namespace {

int LineCount(std::string_view text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Half a pixel of slack: advances are summed in floats.
constexpr float slack = 0.5f;

} // namespace

std::string TextFit::Wrap(const Font& font, std::string_view text, int size, FontStyle style, float width) {
    std::string out;
    std::size_t lineStart = 0;
    // The equal case gives a text ending in a line feed its empty last line.
    while (lineStart <= text.size()) {
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        std::string current;
        std::size_t wordStart = 0;
        while (wordStart <= line.size()) {
            const std::size_t wordEnd = std::min(line.find(' ', wordStart), line.size());
            const std::string_view word = line.substr(wordStart, wordEnd - wordStart);
            std::string longer = current.empty() ? std::string(word) : current + " " + std::string(word);
            // The first word of a line is taken whatever its width; a break before it would only
            // add an empty line.
            if (!current.empty() && font.MeasureWidth(longer, size, style) > width + slack) {
                out += current + "\n";
                current = std::string(word);
            } else {
                current = std::move(longer);
            }
            wordStart = wordEnd + 1;
        }
        out += current;
        if (lineEnd < text.size()) out += "\n";
        lineStart = lineEnd + 1;
    }
    return out;
}

TextFit TextFit::Fit(const Font& font, std::string_view text, int size, FontStyle style, float width, float height,
                     float lineSpacing) {
    const int ownLines = LineCount(text);
    TextFit fit{std::string(text), size};
    // Drops about 5% a step, rounded down: 40, 38, 36, 34. A size below 1 skips the loop and comes
    // back unchanged.
    for (int s = size; s >= 1; s = std::min(s - 1, s * 19 / 20)) {
        fit = {std::string(text), s};
        if (font.MeasureWidth(text, s, style) <= width + slack) return fit;
        std::string wrapped = Wrap(font, text, s, style, width);
        const int lines = LineCount(wrapped);
        // Height counts only against added breaks: a text that keeps its own line count passes
        // even in a lower box.
        const bool tallEnough = lines == ownLines || static_cast<float>(lines) * font.LineHeight(s, style) * lineSpacing <= height + slack;
        if (tallEnough && font.MeasureWidth(wrapped, s, style) <= width + slack) return {std::move(wrapped), s};
    }
    return fit;
}

} // namespace engine
