/*
 * Checks how a text is split into lines, by two functions whose rules differ on purpose in these
 * tables. lineCount() ends a line at LF, CR or CR LF; rangeOfSourceLine() does so at U+2028,
 * U+2029 and U+0085 as well, so a count cannot serve as the limit for its line numbers. Tables fix
 * the single cases, and a last test walks a mixed text to show that the ranges leave no gap.
 */
#include "shell/ReaderDocument.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

struct CountCase {
    const char* name;
    QString text;
    qsizetype expected;
};

TEST(ReaderDocumentTest, CountsLinesByTheirEndings)
{
    // The count is the number of breaks plus one, except that empty text has none. CR CR LF is a
    // lone CR and then one pair: two breaks, three lines.
    const CountCase cases[] = {
        {"empty text", QString(), 0},
        {"no line break", QStringLiteral("abc"), 1},
        {"one trailing LF", QStringLiteral("abc\n"), 2},
        {"CR LF between letters", QStringLiteral("a\r\nb"), 2},
        {"lone CR between letters", QStringLiteral("a\rb"), 2},
        {"two LFs between letters", QStringLiteral("a\n\nb"), 3},
        {"a single LF", QStringLiteral("\n"), 2},
        {"a single CR", QStringLiteral("\r"), 2},
        {"LF then CR", QStringLiteral("\n\r"), 3},
        {"CR LF CR LF", QStringLiteral("a\r\nb\r\n"), 3},
        {"CR CR LF", QStringLiteral("\r\r\n"), 3},
        {"line separators are not line ends here", QStringLiteral("a\u2028b\u2029c\u0085d"), 1},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(ReaderDocument::lineCount(c.text), c.expected) << c.name;
}

TEST(ReaderDocumentTest, CountsCrLfDocumentsAsTheirLfForm)
{
    const QString lf = QStringLiteral("# Title\n\nSome text\n- item\n\nEnd\n");
    QString crlf = lf;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(ReaderDocument::lineCount(crlf), ReaderDocument::lineCount(lf));
    // Six breaks, plus the empty line after the last. The fixed number matters because two equally
    // wrong counts would pass the comparison above.
    EXPECT_EQ(ReaderDocument::lineCount(lf), 7);
}

// Lines count from 1. The expected range is a start and a length in UTF-16 units, and the length
// includes the line's own break.
struct RangeCase {
    const char* name;
    QString text;
    qsizetype line;
    TextRange expected;
};

TEST(ReaderDocumentTest, FindsTheRangeOfASourceLine)
{
    const QString lines = QStringLiteral("one\ntwo\nthree");
    // The first line takes 2 units and CR LF, so the second starts at 4; its 7 characters and CR
    // LF make 9, and the whole text is 17 long.
    const QString emoji = QStringLiteral("\U0001F642\r\n## Next\r\nText"); // the emoji is two units
    const RangeCase cases[] = {
        {"line 1", lines, 1, {0, 4}},
        {"line 0 is the first line", lines, 0, {0, 4}},
        {"a negative line is the first line", lines, -5, {0, 4}},
        {"a middle line", lines, 2, {4, 4}},
        {"the last line has no break", lines, 3, {8, 5}},
        {"past the end", lines, 4, {13, 0}},
        {"far past the end", lines, 99, {13, 0}},
        {"the line after a final break is empty at the end", QStringLiteral("a\nb\n"), 3, {4, 0}},
        {"empty text, line 1", QString(), 1, {0, 0}},
        {"empty text, line 7", QString(), 7, {0, 0}},
        {"empty text, line 0", QString(), 0, {0, 0}},
        {"UTF-16 offset after a non-BMP character, CR LF included", emoji, 2, {4, 9}},
        {"the first line holds the emoji and its CR LF", emoji, 1, {0, 4}},
        {"beyond the end of the emoji text", emoji, 99, {17, 0}},
        {"a lone CR ends a line", QStringLiteral("a\rb"), 2, {2, 1}},
        {"LF CR is two breaks", QStringLiteral("\n\rx"), 3, {2, 1}},
        {"U+2028 ends a line", QStringLiteral("a\u2028b"), 2, {2, 1}},
        {"U+2029 ends a line", QStringLiteral("a\u2029b"), 2, {2, 1}},
        {"U+0085 ends a line", QStringLiteral("a\u0085b"), 2, {2, 1}},
        {"U+2028 is a break of its own before LF", QStringLiteral("a\u2028\nb"), 3, {3, 1}},
        {"empty lines between", QStringLiteral("a\n\n\nb"), 3, {3, 1}},
    };
    for (const RangeCase& c : cases) {
        const TextRange range = ReaderDocument::rangeOfSourceLine(c.line, c.text);
        EXPECT_EQ(range.location, c.expected.location) << c.name;
        EXPECT_EQ(range.length, c.expected.length) << c.name;
    }
}

TEST(ReaderDocumentTest, LineRangesTileTheText)
{
    // Seven lines in 15 units, starting at 0, 3, 6, 10, 11, 13 and 14.
    const QString text = QStringLiteral("a\r\nbb\rccc\n\u2028d\u0085\u2029e");
    qsizetype expectedStart = 0;
    for (qsizetype line = 1; expectedStart < text.size(); ++line) {
        const TextRange range = ReaderDocument::rangeOfSourceLine(line, text);
        ASSERT_EQ(range.location, expectedStart) << "line " << line;
        // An empty range would leave expectedStart where it is and the loop would not end, so this
        // check has to be fatal.
        ASSERT_GT(range.length, 0) << "line " << line;
        expectedStart = range.end();
    }
    EXPECT_EQ(expectedStart, text.size());
}

} // namespace
