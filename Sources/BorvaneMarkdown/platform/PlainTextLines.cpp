/*
 * Scans a text once into a table of line lengths, from which each height estimate is later
 * computed without touching the text again.
 */
#include "platform/PlainTextLines.h"

#include "platform/LayoutHeightLimit.h"

#include <algorithm>
#include <map>

namespace BorvaneMarkdown {

namespace {

bool endsLine(char16_t unit)
{
    return unit == u'\n' || unit == u'\r' || unit == u'\u2029' || unit == u'\u2028';
}

// Short lines are counted in place; the few long ones in a map.
constexpr qsizetype countedInPlace = 4096;

} // namespace

PlainTextLines::PlainTextLines(QStringView text)
{
    // Indexed by length, so it never exceeds 4096 entries; one huge line goes to the map instead
    // of stretching it.
    std::vector<qsizetype> shortLines;
    std::map<qsizetype, qsizetype> longLines;
    const auto count = [&](qsizetype length) {
        ++m_lineCount;
        if (length >= countedInPlace) {
            ++longLines[length];
            return;
        }
        if (static_cast<qsizetype>(shortLines.size()) <= length)
            shortLines.resize(length + 1);
        ++shortLines[length];
    };

    const char16_t* const units = text.utf16();
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    for (qsizetype index = 0; index < size; ++index) {
        if (!endsLine(units[index]))
            continue;
        count(index - lineStart);
        // CR LF is one break.
        if (units[index] == u'\r' && index + 1 < size && units[index + 1] == u'\n')
            ++index;
        lineStart = index + 1;
    }
    // The last line has no break to end it: "a\n" gives lengths 1 and 0, two lines.
    count(size - lineStart);

    // Short lengths first, then the map's ascending keys, all 4096 or more, keep m_lengths sorted.
    for (qsizetype length = 0; length < static_cast<qsizetype>(shortLines.size()); ++length) {
        if (shortLines[length] > 0)
            m_lengths.push_back({length, shortLines[length]});
    }
    for (const auto& [length, lines] : longLines)
        m_lengths.push_back({length, lines});
}

double PlainTextLines::estimatedHeight(double width, const QFont& font) const
{
    const LayoutHeightLimit::FontMeasure measure = LayoutHeightLimit::fontMeasure(font);
    double lines = 0;
    // Wrapping is worked out once per length: three lines of 100 characters, 8 px each, at width
    // 400 take 2 rows apiece, adding 6.
    for (const Lengths& lengths : m_lengths)
        lines += lengths.lines * LayoutHeightLimit::lineCount(lengths.length * measure.characterWidth, width);
    return lines * measure.lineSpacing;
}

} // namespace BorvaneMarkdown
