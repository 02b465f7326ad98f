/*
 * Checks the colouring of raw Markdown source. One fixed sample is styled once with a known
 * palette, and each check then finds a piece of the sample by its text and compares the attributes
 * at that piece's first character with the palette's colour. Offsets found in the plain sample are
 * used directly on the styled text, which works only while both have the same length and indexing.
 */
#include "platform/SystemColors.h"
#include "platform/Unicode.h"
#include "rendering/SourceStyler.h"
#include "selftest/SelfTest.h"

namespace BorvaneMarkdown::SelfTest {

namespace {

ThemePalette sourceStylingPalette()
{
    // Fields not assigned here keep their defaults. That includes syntaxKeyword, so the fenced
    // keyword check compares against whatever the palette starts with.
    ThemePalette palette;
    palette.text = Color::white(1);
    palette.heading = Color::sRGB(1.0, 0.8, 0.3, 1.0);
    palette.link = SystemColors::color(SystemColor::systemBlue);
    palette.codeBackground = Color::white(0);
    palette.codeText = SystemColors::color(SystemColor::systemOrange);
    palette.blockquote = SystemColors::color(SystemColor::systemGreen);
    return palette;
}

// Plain ASCII joined by single line feeds, so each UTF-16 unit is one grapheme cluster. A
// character made of several units would shift the offsets of all that follows it.
const QString stylingSample = QStringList{
    QStringLiteral("# Heading"),
    QString(),
    QStringLiteral("A paragraph with **bold**, *italic* and `code` plus a [link](https://borvane.example/markdown)."),
    QString(),
    QStringLiteral("> A quote"),
    QString(),
    QStringLiteral("- A list item"),
    QString(),
    QStringLiteral("```swift"),
    QStringLiteral("let x = 1"),
    QStringLiteral("```"),
    QString(),
    QStringLiteral("```"),
    QStringLiteral("plain fence"),
    QStringLiteral("```"),
}.join(u'\n');

std::optional<qsizetype> positionOf(const QString& piece)
{
    // Finds the first occurrence only, so a piece looked up here should be distinctive: a bare
    // "link" would also match elsewhere if the sample gained that word earlier.
    const qsizetype position = stylingSample.indexOf(piece);
    return position >= 0 ? std::optional<qsizetype>(position) : std::nullopt;
}

// Whether `piece` is found and the foreground there is exactly `expected`.
bool colouredAt(const AttributedString& styled, const QString& piece, const Color& expected)
{
    const std::optional<qsizetype> position = positionOf(piece);
    return position && *position < styled.length() && styled.attributes(*position).foreground == expected;
}

} // namespace

void testSourceStyler()
{
    heading(QStringLiteral("Source styling"));
    const ThemePalette palette = sourceStylingPalette();
    const AttributedString styled = SourceStyler::attributedSource(stylingSample, palette, Font::monospaced(13));

    // Comes first because the later lookups rely on it: if styling added or dropped characters,
    // offsets from the sample would point at the wrong place.
    checkEqual(QStringLiteral("styling keeps every character"), static_cast<qint64>(styled.length()),
        static_cast<qint64>(Unicode::graphemeClusters(stylingSample).size()));
    check(QStringLiteral("heading takes the heading colour"),
        colouredAt(styled, QStringLiteral("# Heading"), palette.heading));
    check(QStringLiteral("quote takes the blockquote colour"),
        colouredAt(styled, QStringLiteral("> A quote"), palette.blockquote));
    check(QStringLiteral("link takes the link colour"), colouredAt(styled, QStringLiteral("[link]"), palette.link));
    check(QStringLiteral("inline code takes the code colour"),
        colouredAt(styled, QStringLiteral("`code`"), palette.codeText));
    check(QStringLiteral("fenced code keyword takes the syntax keyword colour"),
        colouredAt(styled, QStringLiteral("let x = 1"), palette.syntaxKeyword));
    check(QStringLiteral("a fence with no language takes the code colour"),
        colouredAt(styled, QStringLiteral("plain fence"), palette.codeText));
    const std::optional<qsizetype> bold = positionOf(QStringLiteral("**bold**"));
    // Skips the two asterisks to land on the "b", so the check is about the text and not its
    // markers. The -1 is never used as an index, because the condition below tests bold first.
    const qsizetype boldLetter = bold ? *bold + 2 : -1;
    check(QStringLiteral("bold text uses a bold face"),
        bold && boldLetter < styled.length() && styled.attributes(boldLetter).font
            && styled.attributes(boldLetter).font->isBold());
}

} // namespace BorvaneMarkdown::SelfTest
