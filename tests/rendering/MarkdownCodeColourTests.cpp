/*
 * Checks which colour the words of a code block receive, given the language named on its fence.
 * The tests look up a word in the rendered text and compare its foreground with an entry of the
 * test palette. Several blocks share the same text on purpose, so that a fence matched to the
 * wrong block shows up as a wrong colour.
 */
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::RendererTestSupport;

namespace {

// The occurrence counts from 0, and the search starts at -1 so that the first indexOf begins at 0.
// An empty result means that the text is absent or has no colour.
std::optional<Color> colourOf(const RenderedDocument& document, const QString& piece, int occurrence = 0)
{
    qsizetype position = -1;
    for (int i = 0; i <= occurrence; ++i)
        position = document.attributed.string().indexOf(piece, position + 1);
    if (position < 0)
        return std::nullopt;
    return document.attributed.attributes(position).foreground;
}

} // namespace

TEST(MarkdownCodeColour, FencedBlocksAreColouredByTheirLanguage)
{
    const ThemePalette palette = distinctPalette();
    const RenderedDocument swift = render(QStringLiteral("```swift\nlet x = 1\n```"));
    EXPECT_EQ(swift.attributed.string(), QStringLiteral("let x = 1\n\n"));
    EXPECT_EQ(colourOf(swift, QStringLiteral("let")), palette.syntaxKeyword);
    EXPECT_EQ(colourOf(swift, QStringLiteral("1")), palette.syntaxNumber);
    EXPECT_EQ(colourOf(swift, QStringLiteral("x")), palette.codeText);

    // No language and an unknown one behave alike: the block keeps the plain code colour.
    for (const QString& unknown : {QStringLiteral("```\nlet x = 1\n```"), QStringLiteral("```kotlinx\nlet x = 1\n```")})
        EXPECT_EQ(colourOf(render(unknown), QStringLiteral("let")), palette.codeText) << unknown.toStdString();
}

TEST(MarkdownCodeColour, EachFenceServesOneBlockInDocumentOrder)
{
    const ThemePalette palette = distinctPalette();
    // The two blocks have identical text, so only their order can tell which language belongs to
    // which.
    const RenderedDocument twins = render(QStringLiteral("```python\nlet = 'a'\n```\n\n```swift\nlet = 'a'\n```\n"));
    EXPECT_EQ(colourOf(twins, QStringLiteral("let"), 0), palette.codeText);      // "let" is no Python keyword
    EXPECT_EQ(colourOf(twins, QStringLiteral("let"), 1), palette.syntaxKeyword); // but a Swift one
}

TEST(MarkdownCodeColour, IndentedBlocksNeverTakeAFence)
{
    const ThemePalette palette = distinctPalette();
    // If the indented block used up the Swift fence, its own let would be coloured and the fenced
    // one would stay plain.
    const RenderedDocument document = render(QStringLiteral("    let x = 1\n\ntext\n\n```swift\nlet x = 1\n```\n"));
    EXPECT_EQ(colourOf(document, QStringLiteral("let"), 0), palette.codeText);
    EXPECT_EQ(colourOf(document, QStringLiteral("let"), 1), palette.syntaxKeyword);
}

TEST(MarkdownCodeColour, CrLfTextStillFindsItsFence)
{
    // The keyword on the second code line is checked, so the colours must still line up after a
    // CRLF.
    const RenderedDocument document = render(QStringLiteral("```swift\r\nlet x = 1\r\nlet y = 2\r\n```\r\n"));
    EXPECT_EQ(colourOf(document, QStringLiteral("let"), 1), distinctPalette().syntaxKeyword);
}

TEST(MarkdownCodeColour, FencesInsideQuotesTakeTheQuoteColour)
{
    // The quote colour wins over the syntax colours.
    const RenderedDocument document = render(QStringLiteral("> ```swift\n> let x = 1\n> ```\n"));
    EXPECT_EQ(colourOf(document, QStringLiteral("let")), distinctPalette().blockquote);
}
