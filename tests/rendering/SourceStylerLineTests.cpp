/*
 * Checks how SourceStyler::attributedSource styles text line by line: headings, quotes,
 * separators, table rows, list markers and fenced code. The table tests pass rows of text and
 * spans to expectCases, which compares every UTF-16 unit and expects the base style wherever no
 * span lies. Spans are listed in order, since a later one replaces an earlier one where they
 * overlap. One test takes its expectation from CodeFence::blocks instead, so that the styler and
 * the fence finder cannot drift apart.
 */
#include "SourceStylerTestSupport.h"

#include "platform/Unicode.h"
#include "rendering/CodeFence.h"

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::SourceStylerTestSupport;

TEST(SourceStylerLines, EmptyTextHasNoAttributes)
{
    // Needs its own assertions: expectCases compares unit by unit, so for an empty text it would
    // compare no attributes at all.
    const AttributedString styled = SourceStyler::attributedSource(QString(), distinctPalette(), editorFont());
    EXPECT_TRUE(styled.isEmpty());
    EXPECT_TRUE(styled.runs().empty());
}

// A whole-line style covers indentation and trailing spaces and suppresses inline styles: the bold
// and the link in the 32-unit quote stay quote-coloured. A line that fails one rule can still meet
// another, as "- - -" is no separator but starts with the list marker "- ".
TEST(SourceStylerLines, WholeLinesTakeTheStyleOfTheirLeadingCharacters)
{
    const Expected e;
    expectCases({
        {QStringLiteral("# Title"), {{0, 7, e.heading()}}},
        {QStringLiteral("   # Title"), {{0, 10, e.heading()}}},
        {QStringLiteral("#tag"), {{0, 4, e.heading()}}},
        {QStringLiteral("\t# Title **b**"), {{0, 14, e.heading()}}},
        {QStringLiteral("> quote with **bold** and [a](b)"), {{0, 32, e.quote()}}},
        {QStringLiteral("  >nested"), {{0, 9, e.quote()}}},
        {QStringLiteral("---"), {{0, 3, e.separator()}}},
        {QStringLiteral("***"), {{0, 3, e.separator()}}},
        {QStringLiteral("___"), {{0, 3, e.separator()}}},
        {QStringLiteral("-*_"), {{0, 3, e.separator()}}},
        {QStringLiteral("  -----  "), {{0, 9, e.separator()}}},
        {QStringLiteral("|a|b|"), {{0, 5, e.tableRow()}}},
        {QStringLiteral("| **a** | `b` |"), {{0, 15, e.tableRow()}}},
        {QStringLiteral("|x|"), {{0, 3, e.tableRow()}}},
        // Near misses: too short, broken by spaces, not closed.
        {QStringLiteral("--"), {}},
        {QStringLiteral("||"), {}},
        {QStringLiteral("|a|b"), {}},
        {QStringLiteral("- - -"), {{0, 2, e.listMarker()}}},
        // Each line on its own; the LF between keeps the base style.
        {QStringLiteral("# a\nb\n> c"), {{0, 3, e.heading()}, {6, 3, e.quote()}}},
    });
}

// Only the marker is coloured; the indent before it stays plain and inline styles still apply
// after it. Bullets and task boxes include the space that follows, so "- [ ] " is 6 units, while
// "- [y]" falls back to the 2 of "- ". Numbers end at the dot and need no space: "12." is 3 units
// and "1.5 kg" gives 2. U+1D7CF is a surrogate pair, so with its dot it also takes 3.
TEST(SourceStylerLines, ListMarkersTakeTheLinkColour)
{
    const Expected e;
    expectCases({
        {QStringLiteral("- [ ] task"), {{0, 6, e.listMarker()}}},
        {QStringLiteral("- [x] done"), {{0, 6, e.listMarker()}}},
        {QStringLiteral("- [X] done"), {{0, 6, e.listMarker()}}},
        {QStringLiteral("- [y] other"), {{0, 2, e.listMarker()}}},
        {QStringLiteral("- item"), {{0, 2, e.listMarker()}}},
        {QStringLiteral("  * item"), {{2, 2, e.listMarker()}}},
        {QStringLiteral("\t+ item"), {{1, 2, e.listMarker()}}},
        {QStringLiteral("12. item"), {{0, 3, e.listMarker()}}},
        {QStringLiteral("1.5 kg"), {{0, 2, e.listMarker()}}},
        {QStringLiteral("7."), {{0, 2, e.listMarker()}}},
        // Any numeric character counts, measured in UTF-16 units.
        {QString::fromUtf16(u"\u0663. item"), {{0, 2, e.listMarker()}}},
        {QString::fromUtf16(u"\u216B. item"), {{0, 2, e.listMarker()}}},
        {QString::fromUtf16(u"\U0001D7CF. item"), {{0, 3, e.listMarker()}}},
        {QStringLiteral("- **b**"), {{0, 2, e.listMarker()}, {2, 5, e.bold()}}},
        // No marker.
        {QStringLiteral("-item"), {}},
        {QStringLiteral("1) item"), {}},
        {QStringLiteral("a. item"), {}},
        {QStringLiteral(". item"), {}},
        {QStringLiteral("12"), {}},
        {QString::fromUtf16(u"-\u00A0item"), {}},
    });
}

// Each line's code span comes first and its token spans after it, because the later span wins. In
// the first row "let x = 1" starts at 9, so the keyword is {9, 3} and the number sits at 9 + 8 =
// 17. The LF at 18 belongs to no line and keeps the base style; inside a token that crosses lines
// it takes the token's colour, but neither the code font nor the background.
TEST(SourceStylerLines, FencedCodeIsCodeAndColouredByItsLanguage)
{
    const Expected e;
    const ThemePalette& p = e.palette;
    expectCases({
        // Fence lines and the lines between: code; tokens recoloured, font and background kept.
        {QStringLiteral("~~~swift\nlet x = 1\n~~~"),
            {{0, 8, e.code()}, {9, 9, e.code()}, {9, 3, e.code(p.syntaxKeyword)}, {17, 1, e.code(p.syntaxNumber)},
                {19, 3, e.code()}}},
        {QStringLiteral("```\n# not a heading\n```\n# heading"),
            {{0, 3, e.code()}, {4, 15, e.code()}, {20, 3, e.code()}, {24, 9, e.heading()}}},
        // A tilde block is not closed by grave accents.
        {QStringLiteral("~~~\n```\n- x\n~~~\n- y"),
            {{0, 3, e.code()}, {4, 3, e.code()}, {8, 3, e.code()}, {12, 3, e.code()}, {16, 2, e.listMarker()}}},
        // An indented fence counts, and so does what follows the three marker characters.
        {QStringLiteral("  ````python extra\nx = 'a'\n  ````"),
            {{0, 18, e.code()}, {19, 7, e.code()}, {23, 3, e.code(p.syntaxString)}, {27, 6, e.code()}}},
        // Unclosed: code, and syntax colours, to the end.
        {QStringLiteral("```swift\nlet a = 1\n\n# x\nlet b"),
            {{0, 8, e.code()}, {9, 9, e.code()}, {9, 3, e.code(p.syntaxKeyword)}, {17, 1, e.code(p.syntaxNumber)},
                {20, 3, e.code()}, {24, 5, e.code()}, {24, 3, e.code(p.syntaxKeyword)}}},
        // No known language: code style without syntax colours.
        {QStringLiteral("```brainfuck\nlet x = 1\n```"), {{0, 12, e.code()}, {13, 9, e.code()}, {23, 3, e.code()}}},
        {QStringLiteral("```\nlet x = 1\n```"), {{0, 3, e.code()}, {4, 9, e.code()}, {14, 3, e.code()}}},
        // A token running across lines is coloured on both, its LF included.
        {QStringLiteral("```swift\n/* a\nb */\n```"),
            {{0, 8, e.code()}, {9, 4, e.code(p.syntaxComment)}, {13, 1, e.make(std::nullopt, p.syntaxComment)},
                {14, 4, e.code(p.syntaxComment)}, {19, 3, e.code()}}},
        // A quoted fence is no fence.
        {QStringLiteral("> ```swift\nlet"), {{0, 10, e.quote()}}},
    });
}

TEST(SourceStylerLines, CodeLinesAreExactlyTheBlocksCodeFenceFinds)
{
    const ThemePalette palette = distinctPalette();
    // The background is what identifies a code line here: inline code shares the font and text
    // colour but has no background. The alpha must match the one in Expected::code().
    const Color codeBackground = palette.codeBackground.withAlpha(0.35);
    const QString texts[] = {
        QStringLiteral("a\n```js\nx\n```\nb\n~~~\n```\n~~~\nc"),
        QStringLiteral("~~~\na\n~~~python\nb\n~~~"),
        QStringLiteral("   ```\n\t`code`\n```   \n```"),
        QStringLiteral("```\r\nx\r\n```\r\ny\r\n"),
        QString::fromUtf16(u"\U0001F642\n```c\nint\n```\n"),
        QStringLiteral("```\n```\n```\n"),
    };
    for (const QString& text : texts) {
        const AttributedString styled = SourceStyler::attributedSource(text, palette, editorFont());
        // One flag per UTF-16 unit, so block ranges can be compared directly with attribute
        // positions.
        std::vector<bool> inBlock(static_cast<std::size_t>(text.size()), false);
        for (const CodeBlock& block : CodeFence::blocks(text)) {
            for (qsizetype i = block.range.location; i < block.range.end(); ++i)
                inBlock[static_cast<std::size_t>(i)] = true;
        }
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') {
                lineStart = i + 1;
                // LFs are skipped because the line style leaves them out, even where a block's
                // range spans them.
                continue;
            }
            // On a last line without LF, indexOf() gives -1 and the count turns negative, for
            // which left() returns the whole rest. In the second text the last line starts at 18,
            // so left(-19) still yields "~~~".
            const QStringView line = QStringView(text).mid(lineStart).left(text.indexOf(u'\n', lineStart) - lineStart);
            const bool fenceLine = CodeFence::fenceMarker(Unicode::trimmedHorizontalWhitespace(line)).has_value();
            const bool code = styled.attributes(i).background == codeBackground;
            // Compared for equality, so code style outside a block fails just as its absence
            // inside one does. Fence lines are accepted by their marker, whether or not the
            // block's range includes them.
            EXPECT_EQ(code, inBlock[static_cast<std::size_t>(i)] || fenceLine) << text.toStdString() << " at " << i;
        }
    }
}

// Only whole-line styles extend over the CR: "# T\r" is 4 units, the LF at 4 stays plain and the
// next line starts at 5. List markers and inline matches end before it, as the address {4, 10}
// does with the CR at 14. A CR must not spoil the test for a closing "|" or a separator either,
// even after trailing spaces or with no LF behind it.
TEST(SourceStylerLines, CrLfLinesAreStyledAsLfLines)
{
    const Expected e;
    const ThemePalette& p = e.palette;
    // The CR stays in its line and takes the line's style.
    expectCases({
        {QStringLiteral("# T\r\n> q\r\n"), {{0, 4, e.heading()}, {5, 4, e.quote()}}},
        {QStringLiteral("---\r\n***\r\n"), {{0, 4, e.separator()}, {5, 4, e.separator()}}},
        {QStringLiteral("--- \r\n|a|b| \r\n"), {{0, 5, e.separator()}, {6, 7, e.tableRow()}}},
        {QStringLiteral("|a|b|\r\n|c|\r"), {{0, 6, e.tableRow()}, {7, 4, e.tableRow()}}},
        {QStringLiteral("||\r\n"), {}},
        {QStringLiteral("- item\r\n**b**\r\n"), {{0, 2, e.listMarker()}, {8, 5, e.bold()}}},
        {QStringLiteral("see http://a.b\r\n"), {{4, 10, e.webAddress()}}},
        {QStringLiteral("```swift\r\nlet x = 1\r\n```\r\n"),
            {{0, 9, e.code()}, {10, 10, e.code()}, {10, 3, e.code(p.syntaxKeyword)}, {18, 1, e.code(p.syntaxNumber)},
                {21, 4, e.code()}}},
    });
}
