#include "rendering/ThemeParser.h"

#include "platform/Unicode.h"

#include <vector>

namespace BorvaneMarkdown::ThemeParser {

namespace {

// A piece of digit text read as an unsigned hexadecimal number over 255; a piece
// that does not read as a number (a full-width digit, say) gives 0.
double component(QStringView piece)
{
    bool ok = false;
    const uint value = piece.toUInt(&ok, 16);
    if (!ok || piece.isEmpty())
        return 0;
    for (QChar c : piece) {
        if (c.unicode() > 0x7F) // toUInt would take non-ASCII digits that a hex reading does not
            return 0;
    }
    return value / 255.0;
}

} // namespace

std::optional<Color> color(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QStringView rest = Unicode::trimmedHorizontalWhitespace(*text);
    if (rest.startsWith(u'#'))
        rest = rest.mid(1);
    if (rest.isEmpty())
        return std::nullopt;

    const std::vector<TextRange> characters = Unicode::graphemeClusters(rest);
    for (const TextRange& character : characters) {
        if (!Unicode::isHexDigitCharacter(rest.mid(character.location, character.length)))
            return std::nullopt;
    }
    // Every character is now a single UTF-16 unit, so character i is rest[i].
    auto pair = [&](qsizetype first) { return component(rest.mid(first, 2)); };
    switch (characters.size()) {
    case 8: return Color::sRGB(pair(0), pair(2), pair(4), pair(6));
    case 6: return Color::sRGB(pair(0), pair(2), pair(4), 1);
    case 3: {
        auto doubled = [&](qsizetype i) { return component(QString(2, rest[i])); };
        return Color::sRGB(doubled(0), doubled(1), doubled(2), 1);
    }
    default: return std::nullopt;
    }
}

} // namespace BorvaneMarkdown::ThemeParser
