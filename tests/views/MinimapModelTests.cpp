#include "ComponentTestSupport.h"

#include "views/MinimapModel.h"

#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace BorvaneMarkdown;
using BorvaneMarkdown::ComponentTestSupport::layOutUnshown;
using Kind = MinimapLineKind;
using Classification = MinimapModel::Classification;

namespace {

std::vector<Kind> kindsOf(const QString& text)
{
    std::vector<Kind> kinds;
    for (const Classification& entry : MinimapModel::classify(text))
        kinds.push_back(entry.kind);
    return kinds;
}

struct LineCase {
    const char* name;
    QString line;
    Classification expected;
};

class SingleLineClassification : public ::testing::TestWithParam<LineCase> { };

TEST_P(SingleLineClassification, KindIndentAndContentLength)
{
    const std::vector<Classification> entries = MinimapModel::classify(GetParam().line);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, SingleLineClassification,
    ::testing::Values(LineCase{"IndentedHeading", QStringLiteral("  # Title"), {Kind::heading, 7, 2}},
        LineCase{"HashWithoutSpace", QStringLiteral("####x"), {Kind::heading, 5, 0}},
        LineCase{"TabbedListItem", QStringLiteral("\t- item"), {Kind::text, 6, 1}},
        LineCase{"QuoteWithLink", QStringLiteral("> see [a](b)"), {Kind::quote, 12, 0}},
        LineCase{"LinkAnywhere", QStringLiteral("text [a](b) more"), {Kind::link, 16, 0}},
        LineCase{"WikiLink", QStringLiteral("see [[Page]]"), {Kind::link, 12, 0}},
        LineCase{"CarriageReturnNotCounted", QStringLiteral("abc\r"), {Kind::text, 3, 0}},
        LineCase{"FenceWithInfoString", QStringLiteral("```swift"), {Kind::code, 8, 0}},
        LineCase{"TildeFence", QStringLiteral("   ~~~"), {Kind::code, 3, 3}},
        // Grapheme clusters, not UTF-16 units: the skin-toned technologist is one.
        LineCase{"EmojiIsOneCharacter", QStringLiteral("\U0001F469\U0001F3FD\u200D\U0001F4BB ok"), {Kind::text, 4, 0}},
        // A no-break space is horizontal white space but no indentation.
        LineCase{"NoBreakSpaceTrimmedNotIndent", QStringLiteral("\u00A0\u00A0word "), {Kind::text, 4, 0}},
        LineCase{"SpacesOnly", QStringLiteral(" \t "), {Kind::text, 0, 3}},
        LineCase{"Empty", QString(), {Kind::text, 0, 0}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(MinimapClassification, SplitsAtLineFeedsKeepingEmptyAndTrailingLines)
{
    EXPECT_EQ(MinimapModel::classify(QString()).size(), 1u);
    EXPECT_EQ(MinimapModel::classify(QStringLiteral("a\n")).size(), 2u);
    EXPECT_EQ(MinimapModel::classify(QStringLiteral("\n\n")).size(), 3u);
    // A lone CR is no line break.
    EXPECT_EQ(MinimapModel::classify(QStringLiteral("a\rb")).size(), 1u);
}

TEST(MinimapClassification, NineLineDocument)
{
    const QString text = QStringLiteral("# Heading\n\nA long body line with plenty of words in it.\n\n```swift\n"
                                        "let x = 1\n```\n\nLast body line.");
    EXPECT_EQ(kindsOf(text),
        (std::vector<Kind>{Kind::heading, Kind::text, Kind::text, Kind::text, Kind::code, Kind::code, Kind::code,
            Kind::text, Kind::text}));
}

TEST(MinimapClassification, FencesCloseOnlyWithTheirOwnMarker)
{
    // Tildes inside a backtick fence, and a heading inside it, stay code.
    EXPECT_EQ(kindsOf(QStringLiteral("```\n~~~\n# not a heading\n```\n# heading")),
        (std::vector<Kind>{Kind::code, Kind::code, Kind::code, Kind::code, Kind::heading}));
    EXPECT_EQ(kindsOf(QStringLiteral("~~~\n```\nx\n~~~\n> quote")),
        (std::vector<Kind>{Kind::code, Kind::code, Kind::code, Kind::code, Kind::quote}));
    // A fence line with a CR before its LF still counts; an unclosed fence runs to the end.
    EXPECT_EQ(kindsOf(QStringLiteral("```\r\ncode\r\n```\r\ntext\n```\nopen")),
        (std::vector<Kind>{Kind::code, Kind::code, Kind::code, Kind::text, Kind::code, Kind::code}));
    // Two backticks are no fence.
    EXPECT_EQ(kindsOf(QStringLiteral("``\n# h")), (std::vector<Kind>{Kind::text, Kind::heading}));
}

struct OffsetCase {
    const char* name;
    QString text;
    std::vector<qsizetype> offsets;
};

class LineOffsets : public ::testing::TestWithParam<OffsetCase> { };

TEST_P(LineOffsets, StartOfEveryLineInUtf16Units)
{
    EXPECT_EQ(MinimapModel::lineOffsets(GetParam().text), GetParam().offsets);
    // As many offsets as classified lines.
    EXPECT_EQ(MinimapModel::lineOffsets(GetParam().text).size(), MinimapModel::classify(GetParam().text).size());
}

INSTANTIATE_TEST_SUITE_P(Texts, LineOffsets,
    ::testing::Values(OffsetCase{"Empty", QString(), {0}}, OffsetCase{"TrailingFeed", QStringLiteral("a\n"), {0, 2}},
        OffsetCase{"EmojiAndCrLf", QStringLiteral("\U0001F642\r\n## Next\nEnd"), {0, 4, 12}},
        OffsetCase{"EmptyLines", QStringLiteral("\n\n"), {0, 1, 2}},
        OffsetCase{"LoneCarriageReturn", QStringLiteral("a\rb\nc"), {0, 4}}),
    [](const ::testing::TestParamInfo<OffsetCase>& info) { return info.param.name; });

TEST(MinimapLineIndex, FindsTheLastLineStartingAtOrBeforeTheOffset)
{
    const std::vector<qsizetype> offsets{0, 4, 12};
    const std::vector<std::pair<qsizetype, qsizetype>> cases
        = {{-1, -1}, {0, 0}, {3, 0}, {4, 1}, {5, 1}, {11, 1}, {12, 2}, {500, 2}};
    for (const auto& [offset, line] : cases)
        EXPECT_EQ(MinimapModel::lineIndex(offset, offsets), line) << "offset " << offset;
    EXPECT_EQ(MinimapModel::lineIndex(0, {}), -1);
    EXPECT_EQ(MinimapModel::lineIndex(7, {0}), 0);
}

std::vector<MinimapLine> unlaidRows(qsizetype count)
{
    std::vector<MinimapLine> rows(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        rows[static_cast<std::size_t>(i)].sourceLine = i;
    return rows;
}

// Rows 20 points high from y = 4, like a document laid out with a 4-point margin.
std::vector<MinimapLine> laidRows(qsizetype count)
{
    std::vector<MinimapLine> rows = unlaidRows(count);
    for (qsizetype i = 0; i < count; ++i)
        rows[static_cast<std::size_t>(i)].rect = QRectF(4, 4 + 20 * static_cast<double>(i), 300, 20);
    return rows;
}

QRectF band(double top, double bottom)
{
    return QRectF(0, top, 600, bottom - top);
}

TEST(MinimapLineRange, ProportionalWithoutLayout)
{
    const std::vector<MinimapLine> ten = unlaidRows(10);
    EXPECT_EQ(MinimapModel::lineRange(band(250, 500), ten, 1000), (MinimapLineRange{2, 4}));
    EXPECT_EQ(MinimapModel::lineRange(band(250, 500), ten, 0), (MinimapLineRange{0, 9}));
    EXPECT_EQ(MinimapModel::lineRange(band(0, 1000), ten, 1000), (MinimapLineRange{0, 9}));
    // Beyond the document: both ends are kept inside the lines, last never above first.
    EXPECT_EQ(MinimapModel::lineRange(band(2000, 3000), ten, 1000), (MinimapLineRange{9, 9}));
    EXPECT_EQ(MinimapModel::lineRange(band(-500, -100), ten, 1000), (MinimapLineRange{0, 0}));
    EXPECT_EQ(MinimapModel::lineRange(band(0, 10), ten, 1000), (MinimapLineRange{0, 0}));
    EXPECT_EQ(MinimapModel::lineRange(band(0, 100), {}, 1000), (MinimapLineRange{0, 0}));
}

TEST(MinimapLineRange, NonFiniteProportionsStayInsideTheLines)
{
    const std::vector<MinimapLine> ten = unlaidRows(10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(MinimapModel::lineRange(QRectF(0, nan, 10, nan), ten, 1000), (MinimapLineRange{0, 0}));
    EXPECT_EQ(MinimapModel::lineRange(band(0, 100), ten, nan), (MinimapLineRange{0, 9}));
    EXPECT_EQ(MinimapModel::lineRange(QRectF(0, 0, 10, infinity), ten, 1000), (MinimapLineRange{0, 9}));
    // A tiny height makes the bottom infinite: the range runs to the last line.
    EXPECT_EQ(MinimapModel::lineRange(band(0, 100), ten, std::numeric_limits<double>::denorm_min()),
        (MinimapLineRange{0, 9}));
}

TEST(MinimapLineRange, ByLaidOutRectangles)
{
    const std::vector<MinimapLine> ten = laidRows(10); // row i spans 4 + 20i ... 24 + 20i
    EXPECT_EQ(MinimapModel::lineRange(band(0, 50), ten, 204), (MinimapLineRange{0, 2}));
    // A row whose bottom is exactly the top is not visible; one whose top is the bottom neither.
    EXPECT_EQ(MinimapModel::lineRange(band(24, 64), ten, 204), (MinimapLineRange{1, 2}));
    // Below every line: the last line.
    EXPECT_EQ(MinimapModel::lineRange(band(500, 600), ten, 204), (MinimapLineRange{9, 9}));
    // Above every line: first is the first line, and last is never above it.
    EXPECT_EQ(MinimapModel::lineRange(band(-100, -50), ten, 204), (MinimapLineRange{0, 0}));

    // Rows without height are skipped; the others still follow the layout rule.
    std::vector<MinimapLine> gaps = laidRows(5);
    gaps[1].rect = QRectF();
    gaps[2].rect = QRectF(4, 44, 0, 0);
    EXPECT_EQ(MinimapModel::lineRange(band(20, 60), gaps, 0), (MinimapLineRange{0, 0}));
    EXPECT_EQ(MinimapModel::lineRange(band(25, 70), gaps, 0), (MinimapLineRange{3, 3}));
    // Only row 0 starts above the bottom, but first is row 3: last is raised to it.
    EXPECT_EQ(MinimapModel::lineRange(band(25, 63), gaps, 0), (MinimapLineRange{3, 3}));
}

TEST(MinimapLines, RowsFromALaidOutTextView)
{
    QTextEdit view;
    view.resize(300, 400);
    const QString text = QStringLiteral("# Title\n\n  indented body text that is long enough to wrap over several "
                                        "lines of this narrow view, and then some more words\n\tx\n");
    view.setPlainText(text);
    layOutUnshown(view);
    const std::vector<MinimapLine> rows = MinimapModel::lines(&view);
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].sourceLine, static_cast<qsizetype>(i));
    EXPECT_EQ(rows[0].kind, Kind::heading);
    EXPECT_EQ(rows[2].fraction, 1.0); // the longest line
    EXPECT_DOUBLE_EQ(rows[0].fraction, 7.0 / static_cast<double>(MinimapModel::classify(text)[2].contentLength));
    EXPECT_EQ(rows[2].indent, 1.0); // two spaces: the deepest indent
    EXPECT_EQ(rows[3].indent, 0.5); // one tab
    EXPECT_EQ(rows[4].fraction, 0.0);

    // The wrapped line's rectangle is the union of its fragments: several lines high,
    // between its neighbours, and the empty lines keep their height with no width.
    EXPECT_GT(rows[2].rect.height(), 2.5 * rows[0].rect.height());
    EXPECT_GE(rows[2].rect.top(), rows[1].rect.bottom() - 0.01);
    EXPECT_LE(rows[2].rect.bottom(), rows[3].rect.top() + 0.01);
    EXPECT_EQ(rows[1].rect.width(), 0.0);
    EXPECT_GT(rows[1].rect.height(), 0.0);
    // A short line is narrower than a long one: used widths, not the container's.
    EXPECT_LT(rows[0].rect.width(), rows[2].rect.width());
}

TEST(MinimapLines, FractionsAndIndentsAreRelativeToTheDocument)
{
    QTextEdit view;
    view.resize(600, 400);
    view.setPlainText(QStringLiteral("abcd\n  ab\n\t\t\t\tabcdefgh"));
    const std::vector<MinimapLine> rows = MinimapModel::lines(&view);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fraction, 0.5);
    EXPECT_EQ(rows[1].fraction, 0.25);
    EXPECT_EQ(rows[2].fraction, 1.0);
    EXPECT_EQ(rows[0].indent, 0.0);
    EXPECT_EQ(rows[1].indent, 0.5);
    EXPECT_EQ(rows[2].indent, 1.0);
}

TEST(MinimapLines, UnshownViewEmptyTextAndNoViewGiveNoLayout)
{
    EXPECT_TRUE(MinimapModel::lines(nullptr).empty());
    QTextEdit empty;
    EXPECT_TRUE(MinimapModel::lines(&empty).empty());

    // Never shown: no width, no layout, so every rectangle is null and the visible
    // range falls back to proportions.
    QTextEdit unshown;
    unshown.setPlainText(QStringLiteral("a\nb\nc\nd"));
    const std::vector<MinimapLine> rows = MinimapModel::lines(&unshown);
    ASSERT_EQ(rows.size(), 4u);
    for (const MinimapLine& row : rows)
        EXPECT_TRUE(row.rect.isNull());
    EXPECT_EQ(MinimapModel::lineRange(band(0, 50), rows, 100), (MinimapLineRange{0, 1}));
}

TEST(MinimapLines, ParagraphSeparatorsAndTrailingBreakReadAsLineFeeds)
{
    QTextEdit view;
    view.resize(400, 300);
    view.setPlainText(QStringLiteral("one\ntwo\n"));
    layOutUnshown(view);
    const std::vector<MinimapLine> rows = MinimapModel::lines(&view);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_GT(rows[2].rect.height(), 0.0); // the empty last line is laid out too
    EXPECT_LT(rows[0].rect.top(), rows[1].rect.top());
    EXPECT_LT(rows[1].rect.top(), rows[2].rect.top());
}

TEST(MinimapLines, LargeDocumentIsLaidOutToTheEnd)
{
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("line %1 of a long document\n").arg(i);
    QTextEdit view;
    view.resize(600, 400);
    view.setPlainText(text);
    layOutUnshown(view);
    const std::vector<MinimapLine> rows = MinimapModel::lines(&view);
    ASSERT_EQ(rows.size(), 20001u);
    EXPECT_GT(rows[19999].rect.height(), 0.0);
    EXPECT_GT(rows[19999].rect.top(), rows[10000].rect.top());
}

} // namespace
