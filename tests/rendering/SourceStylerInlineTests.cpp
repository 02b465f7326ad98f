#include "SourceStylerTestSupport.h"

#include "rendering/SourcePatterns.h"

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::SourceStylerTestSupport;

namespace {

QString u16(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(SourceStylerInline, EachPatternAndItsNearMisses)
{
    const Expected e;
    expectCases({
        {QStringLiteral("`code`"), {{0, 6, e.inlineCode()}}},
        {QStringLiteral("a ``x`` b"), {{2, 5, e.inlineCode()}}},
        {QStringLiteral("``"), {}},
        {QStringLiteral("a `x"), {}},

        {QStringLiteral("**b**"), {{0, 5, e.bold()}}},
        {QStringLiteral("a **b c** d"), {{2, 7, e.bold()}}},
        {QStringLiteral("a ****"), {}},
        {QStringLiteral("**b*"), {}},

        {QStringLiteral("*i*"), {{0, 3, e.italic()}}},
        {QStringLiteral("_i_"), {{0, 3, e.italic()}}},
        {QStringLiteral("a *i j* b"), {{2, 5, e.italic()}}},
        {QStringLiteral("(_i_)"), {{1, 3, e.italic()}}},
        {QStringLiteral("2*3*4"), {}},
        {QStringLiteral("snake_case_name"), {}},
        {QStringLiteral("_snake_case"), {}},
        {QStringLiteral("a*b*"), {}},
        {QStringLiteral("*i**"), {}},

        {QStringLiteral("~~s~~"), {{0, 5, e.strike()}}},
        {QStringLiteral("a ~~s t~~"), {{2, 7, e.strike()}}},
        {QStringLiteral("~s~"), {}},
        {QStringLiteral("a ~~~~"), {}},

        {QStringLiteral("[t](u)"), {{0, 6, e.link()}, {4, 1, e.linkAddress()}}},
        {QStringLiteral("[t]()"), {{0, 5, e.link()}}},
        {QStringLiteral("![img](p.png)"), {{0, 13, e.link()}, {7, 5, e.linkAddress()}}},
        // The address lies between the last "(" and the last ")".
        {QStringLiteral("[a(b](c)"), {{0, 8, e.link()}, {6, 1, e.linkAddress()}}},
        {QStringLiteral("[](x)"), {{0, 5, e.link()}, {3, 1, e.linkAddress()}}},
        {QStringLiteral("[t] (u)"), {}},
        {QStringLiteral("[t](u"), {}},
        {QStringLiteral("[a]b](c)"), {}},

        {QStringLiteral("see https://x.org/a) b"), {{4, 15, e.webAddress()}}},
        {QStringLiteral("<https://x.org>"), {{0, 15, e.webAddress()}}},
        {QStringLiteral("http://a b"), {{0, 8, e.webAddress()}}},
        {QStringLiteral("ftp://a b"), {}},
        {QStringLiteral("https:/a"), {}},
    });
}

TEST(SourceStylerInline, LaterPatternsWinWhereTheyOverlap)
{
    const Expected e;
    const ThemePalette& p = e.palette;
    expectCases({
        // Bold comes after inline code: its font wins, the code colour stays.
        {QStringLiteral("**`x`**"), {{0, 7, e.bold()}, {2, 3, e.bold(p.codeText)}}},
        // A link over bold text: bold font, link colour.
        {QStringLiteral("[**t**](u)"), {{0, 10, e.link()}, {1, 5, e.bold(p.link)}, {8, 1, e.linkAddress()}}},
        // Italic over bold replaces the font.
        {QStringLiteral("**a _b_ c**"), {{0, 11, e.bold()}, {4, 3, e.italic()}}},
        // The web address inside a link: link colour, underlined, over the address colour.
        {QStringLiteral("[t](https://x.org)"), {{0, 18, e.link()}, {4, 13, e.webAddress()}}},
    });
}

TEST(SourceStylerInline, TextBeforeAMarkerThatIsNotAscii)
{
    const Expected e;
    expectCases({
        // A letter of any script is a word character.
        {u16(u"\u00E9*x*"), {}},
        {u16(u"\u65E5\u672C_x_"), {}},
        // Symbols and emoji are not; ranges stay in UTF-16 units.
        {u16(u"\u2192*x*"), {{1, 3, e.italic()}}},
        {u16(u"\U0001F642_x_"), {{2, 3, e.italic()}}},
        {u16(u"\U0001F642 **b**"), {{3, 5, e.bold()}}},
        {u16(u"\u00E9**b**"), {{1, 5, e.bold()}}},
        {u16(u"\U0001F642 [t](u)"), {{3, 6, e.link()}, {7, 1, e.linkAddress()}}},
        {u16(u"\u00E9 `x`"), {{2, 3, e.inlineCode()}}},
    });
}

// ICU's "\w" is [\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\u200C\u200D]; PCRE2's (as Qt 6.4
// uses it) is letters, numbers and "_" only. These are the cases where they part,
// and one where their "\s" does.
TEST(SourceStylerInline, WordAndSpaceCharactersAreIcus)
{
    const Expected e;
    expectCases({
        // A combining mark after a letter belongs to the word, on either side.
        {u16(u"cafe\u0301_x_"), {}},
        {u16(u"e\u0301*x*"), {}},
        {u16(u"_x_\u0301"), {}},
        // Joiners, alphabetic symbols and connector punctuation are word characters.
        {u16(u"a\u200D_x_"), {}},
        {u16(u"_x_\u200C"), {}},
        {u16(u"\u24B6_x_"), {}},
        {u16(u"\u203F_x_"), {}},
        // A superscript digit is a number but no decimal digit: not a word character.
        {u16(u"\u00B2_x_"), {{1, 3, e.italic()}}},
        // U+180E has not been white space since Unicode 6.3: the address goes on.
        {u16(u"http://a\u180Eb c"), {{0, 10, e.webAddress()}}},
    });
}

TEST(SourceStylerInline, EachLineIsMatchedOnItsOwn)
{
    const Expected e;
    expectCases({
        // Look-behind at a line start sees nothing of the line before.
        {QStringLiteral("word\n*x*"), {{5, 3, e.italic()}}},
        {QStringLiteral("word_\n_x_ b"), {{6, 3, e.italic()}}},
        // Look-ahead at a line end sees nothing of the next line.
        {QStringLiteral("_x_\nword"), {{0, 3, e.italic()}}},
        // No match runs across a line break.
        {QStringLiteral("**a\nb**"), {}},
        {QStringLiteral("[t](u\n)"), {}},
        {QStringLiteral("`a\nb`"), {}},
        // Matches in later lines sit at their offsets in the whole text.
        {QStringLiteral("a\n\nb **c**"), {{5, 5, e.bold()}}},
    });
}

TEST(SourceStylerInline, EveryLineKeepsTheInputsCharacters)
{
    const QString texts[] = {
        QStringLiteral("# a\r\n\r\n**b**\n"),
        u16(u"\U0001F642\u00A0\u2028x\u2029y\r"),
        QStringLiteral("\n\n\n"),
        QStringLiteral("```\n"),
        QString(1, QChar(0xD800)) + QStringLiteral("*a*") + QChar(0xDC00),
    };
    for (const QString& text : texts) {
        const AttributedString styled = SourceStyler::attributedSource(text, distinctPalette(), editorFont());
        EXPECT_EQ(styled.string(), text);
        for (qsizetype i = 0; i < text.size(); ++i)
            EXPECT_TRUE(styled.attributes(i).font.has_value()) << i;
    }
}

TEST(SourcePatterns, PathologicalLinesEndWithinTheirBudget)
{
    SourcePatterns::LineMatcher matcher;
    // Every "[" scans to the "]" and fails on the "x": quadratic work, cut off, so the
    // link after it is lost.
    const QString hostile = QString(300000, u'[') + QStringLiteral("]x [t](u)");
    EXPECT_TRUE(matcher.matches(SourcePatterns::Pattern::link, hostile).empty());
    // The same shape, short, is matched in full.
    const QString mild = QStringLiteral("[[[]x [t](u)");
    const std::vector<TextRange> found = matcher.matches(SourcePatterns::Pattern::link, mild);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), (TextRange{6, 6}));

    // A long line of real links stays within the budget however many it holds.
    QString links;
    for (int i = 0; i < 50000; ++i)
        links += QStringLiteral("[t](u) ");
    EXPECT_EQ(matcher.matches(SourcePatterns::Pattern::link, links).size(), 50000u);

    // The styler goes on with the next line.
    const QString text = QString(300000, u'[') + QStringLiteral("]x\n**b**");
    const AttributedString styled = SourceStyler::attributedSource(text, distinctPalette(), editorFont());
    EXPECT_EQ(styled.attributes(300003).font, editorFont().withBoldTrait());
}
