/*
 * Checks how the inline parts of a paragraph come out: emphasis, code, line breaks, raw HTML,
 * links and wikilinks. Each test renders one short text and reads the resulting string, then the
 * attributes at positions within it. A paragraph's text ends with two line breaks, which is why
 * the expected strings do too.
 */
#include "RendererTestSupport.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::RendererTestSupport;

TEST(MarkdownInline, EmptyTextGivesNothing)
{
    // Empty input gives no text at all, not even the line breaks that end a paragraph.
    const RenderedDocument document = render(QString());
    EXPECT_TRUE(document.attributed.isEmpty());
    EXPECT_TRUE(document.headings.empty());
}

TEST(MarkdownInline, EmphasisStrongCodeAndStrikethrough)
{
    const RenderedDocument document = render(QStringLiteral("A *b* **c** `d` ~~e~~"));
    const AttributedString& text = document.attributed;
    // The fixed positions below rely on this text: b is at 2, c at 4, d at 6 and e at 8. A
    // mismatch therefore ends the test.
    ASSERT_EQ(text.string(), QStringLiteral("A b c d e\n\n"));
    EXPECT_TRUE(text.attributes(2).font->italic);
    EXPECT_FALSE(text.attributes(2).font->isBold());
    EXPECT_TRUE(text.attributes(4).font->isBold());
    EXPECT_EQ(text.attributes(6).font->design, Font::Design::monospaced);
    EXPECT_DOUBLE_EQ(text.attributes(6).font->pointSize, 15 * 0.95);
    EXPECT_EQ(text.attributes(6).background, distinctPalette().codeBackground);
    EXPECT_EQ(text.attributes(8).strikethrough, 1);
    EXPECT_EQ(text.attributes(0).strikethrough, 0);
    // Covers the closing line breaks too: they also need the paragraph style, or reading it here
    // would dereference an empty value.
    for (qsizetype i = 0; i < text.length(); ++i)
        EXPECT_DOUBLE_EQ(text.attributes(i).paragraphStyle->lineHeightMultiple, 1.45) << i;
}

TEST(MarkdownInline, EmphasisInsideStrongKeepsTheBoldWeight)
{
    // Position 2 is the b in "a b c". The inner emphasis has to add italics to the current font
    // rather than start from a regular one.
    const RenderedDocument document = render(QStringLiteral("**a *b* c**"));
    const Font font = *document.attributed.attributes(2).font;
    EXPECT_TRUE(font.isBold());
    EXPECT_TRUE(font.italic);
}

TEST(MarkdownInline, SoftAndHardBreaks)
{
    struct Case {
        QString markdown;
        // Decides whether a single line break in the source stays a line break or becomes a space.
        bool softAsLine;
        QString expected;
    };
    // Two trailing spaces or a backslash force a line break even when soft breaks become spaces.
    // Inline tags vanish but their text stays, whereas an HTML block disappears together with its
    // content.
    const Case cases[] = {
        {QStringLiteral("line one\nline two"), false, QStringLiteral("line one line two\n\n")},
        {QStringLiteral("line one\nline two"), true, QStringLiteral("line one\nline two\n\n")},
        {QStringLiteral("line one  \nline two"), false, QStringLiteral("line one\nline two\n\n")},
        {QStringLiteral("line one\\\nline two"), false, QStringLiteral("line one\nline two\n\n")},
        {QStringLiteral("***"), false, QString(36, QChar(0x2500)) + QStringLiteral("\n\n")},
        {QStringLiteral("<b>bold</b> text"), false, QStringLiteral("bold text\n\n")},
        {QStringLiteral("<div>x</div>\n\nafter"), false, QStringLiteral("after\n\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render(c.markdown, distinctPalette(), c.softAsLine).attributed.string(), c.expected)
            << c.markdown.toStdString();
}

TEST(MarkdownInline, ThematicBreakUsesTheSeparatorColour)
{
    const RenderedDocument document = render(QStringLiteral("***"));
    EXPECT_EQ(document.attributed.attributes(0).foreground, distinctPalette().separator);
}

TEST(MarkdownInline, TextAfterAnEmbeddedNulIsRendered)
{
    // The text is joined from pieces to get a real NUL into it. Code that measured it as a C
    // string would stop after "before". What the NUL itself turns into is left open.
    const RenderedDocument document = render(QStringLiteral("before") + QChar(0) + QStringLiteral(" after"));
    EXPECT_TRUE(document.attributed.string().contains(QStringLiteral("after")));
}

TEST(MarkdownInline, LinksCarryTheirUrlAndTheLinkColour)
{
    const RenderedDocument document = render(QStringLiteral("[a](#intro) and [b](https://example.org/x#y) [c](other.md#part)"));
    const AttributedString& text = document.attributed;
    EXPECT_EQ(text.attributes(find(document, QStringLiteral("a"))).link, QUrl(QStringLiteral("mdreader://anchor#intro")));
    EXPECT_EQ(text.attributes(find(document, QStringLiteral("b"))).link, QUrl(QStringLiteral("https://example.org/x#y")));
    // The "#part" is not carried into the URL of a local file.
    EXPECT_EQ(text.attributes(find(document, QStringLiteral("c"))).link, QUrl::fromLocalFile(QStringLiteral("/docs/other.md")));
    EXPECT_EQ(text.attributes(find(document, QStringLiteral("c"))).foreground, distinctPalette().link);
    EXPECT_FALSE(text.attributes(find(document, QStringLiteral(" and "))).link.has_value());
}

TEST(MarkdownInline, WikiLinks)
{
    // A wikilink shows its page name, or the label after the bar. Without a page it loses its
    // brackets but gets no link. In inline code and inside an ordinary link the brackets stay as
    // text, and in the latter the outer target applies.
    const RenderedDocument document = render(QStringLiteral("See [[Page]] and [[Other|the other page]]. [[#Section]] `[[Code]]` [x [[In]]](y.md)"));
    const AttributedString& text = document.attributed;
    EXPECT_EQ(text.string(), QStringLiteral("See Page and the other page. #Section [[Code]] x [[In]]\n\n"));
    EXPECT_EQ(text.attributes(find(document, QStringLiteral("Page"))).link, QUrl::fromLocalFile(QStringLiteral("/docs/Page.md")));
    EXPECT_EQ(text.attributes(find(document, QStringLiteral("the other"))).link, QUrl::fromLocalFile(QStringLiteral("/docs/Other.md")));
    EXPECT_EQ(text.attributes(find(document, QStringLiteral("the other"))).foreground, distinctPalette().link);
    EXPECT_FALSE(text.attributes(find(document, QStringLiteral("#Section"))).link.has_value());
    EXPECT_FALSE(text.attributes(find(document, QStringLiteral("[[Code"))).link.has_value());
    EXPECT_EQ(text.attributes(find(document, QStringLiteral("[[In"))).link, QUrl::fromLocalFile(QStringLiteral("/docs/y.md")));
}

TEST(MarkdownInline, ManyUnclosedWikiLinkOpenersStillRender)
{
    // None of the 20000 openers has a closer. If each one searched the rest of the 40001
    // characters, the work would grow with the square of the length. The final x shows that the
    // text was rendered to its end.
    const QString markdown = QStringLiteral("[[").repeated(20000) + QStringLiteral("x");
    const RenderedDocument document = render(markdown);
    EXPECT_TRUE(document.attributed.string().endsWith(QStringLiteral("x\n\n")));
}
