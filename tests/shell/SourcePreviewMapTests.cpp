#include "shell/SourcePreviewMap.h"

#include "platform/DocumentGeometry.h"
#include "platform/TextDocumentConverter.h"
#include "rendering/Markdown.h"

#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace BorvaneMarkdown;

namespace {

using Anchor = SourcePreviewMap::Anchor;

SourcePreviewMap mapWith(std::vector<Anchor> anchors)
{
    SourcePreviewMap map;
    map.anchors = std::move(anchors);
    return map;
}

TEST(SourcePreviewMapTest, EmptyMapAnswersZero)
{
    const SourcePreviewMap map;
    EXPECT_TRUE(map.anchors.empty());
    EXPECT_EQ(map.previewY(0), 0);
    EXPECT_EQ(map.previewY(250), 0);
    EXPECT_EQ(map.sourceY(-3), 0);
}

TEST(SourcePreviewMapTest, OneAnchorAnswersItsPartner)
{
    const SourcePreviewMap map = mapWith({{40, 90}});
    EXPECT_EQ(map.previewY(0), 90);
    EXPECT_EQ(map.previewY(1000), 90);
    EXPECT_EQ(map.sourceY(-5), 40);
}

struct LookupCase {
    const char* name;
    bool towardsPreview; // previewY(forSourceY:) when true, sourceY(forPreviewY:) otherwise
    double argument;
    double expected;
};

TEST(SourcePreviewMapTest, InterpolatesAndClampsBothWays)
{
    const SourcePreviewMap map = mapWith({{0, 0}, {100, 300}, {200, 400}});
    const LookupCase cases[] = {
        {"halfway up the first span", true, 50, 150},
        {"exactly on an anchor", true, 100, 300},
        {"a quarter into the second span", true, 125, 325},
        {"on the last anchor", true, 200, 400},
        {"below the last anchor", true, 5000, 400},
        {"above the first anchor", true, -20, 0},
        {"reverse, inside the second span", false, 350, 150},
        {"reverse, on the last anchor", false, 400, 200},
        {"reverse, below the last anchor", false, 1000, 200},
        {"reverse, on an inner anchor", false, 300, 100},
        {"reverse, above the first anchor", false, -1, 0},
    };
    for (const LookupCase& c : cases) {
        const double actual = c.towardsPreview ? map.previewY(c.argument) : map.sourceY(c.argument);
        EXPECT_EQ(actual, c.expected) << c.name;
    }
}

TEST(SourcePreviewMapTest, ASpanOfHalfAPointOrLessDoesNotDivide)
{
    for (double gap : {0.5, 0.25, 0.0}) {
        const SourcePreviewMap map = mapWith({{10, 100}, {10 + gap, 900}});
        for (double y : {0.0, 10.0, 10.0 + gap / 2, 10.0 + gap, 50.0})
            EXPECT_EQ(map.previewY(y), y < 10 ? 100 : (y < 10 + gap ? 100 : 900)) << "gap " << gap << " y " << y;
    }
    // Between two anchors half a point apart the lower one answers.
    const SourcePreviewMap map = mapWith({{0, 0}, {10, 100}, {10.5, 900}, {20, 1000}});
    EXPECT_EQ(map.previewY(10.25), 100);
}

TEST(SourcePreviewMapTest, UnsortedAndDegenerateAnchorsAnswerWithoutCrashing)
{
    const SourcePreviewMap backwards = mapWith({{0, 0}, {300, 50}, {100, 400}, {200, 200}, {-50, 10}});
    for (double y = -100; y <= 500; y += 12.5) {
        const double preview = backwards.previewY(y);
        const double source = backwards.sourceY(y);
        EXPECT_TRUE(std::isfinite(preview)) << y;
        EXPECT_TRUE(std::isfinite(source)) << y;
        // Interpolation never leaves the range of the anchors' partners.
        EXPECT_GE(preview, 0);
        EXPECT_LE(preview, 400);
        EXPECT_GE(source, -50);
        EXPECT_LE(source, 300);
    }
    // The scan stops at the first anchor above the position: 150 finds (300, 50) and
    // interpolates from (0, 0) towards it.
    EXPECT_EQ(backwards.previewY(150), 25);
    // Past every anchor the last one is the lower one, paired with itself.
    EXPECT_EQ(backwards.previewY(1000), 10);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SourcePreviewMap sorted = mapWith({{0, 0}, {100, 300}});
    EXPECT_EQ(sorted.previewY(nan), 300);
    const SourcePreviewMap repeated = mapWith({{5, 5}, {5, 5}, {5, 5}});
    EXPECT_EQ(repeated.previewY(5), 5);
    EXPECT_EQ(repeated.sourceY(0), 5);
}

TEST(SourcePreviewMapTest, ThinningKeepsOnlyAnchorsThatAdvance)
{
    const std::vector<Anchor> anchors = {
        {0, 0}, // always kept
        {0.5, 0.5}, // half a point in both: dropped
        {0.4, 30}, // advances in preview: kept
        {10, 29}, // advances in source, back in preview: kept
        {10.5, 29}, // half a point on: dropped
        {5, 100}, // back in source, on in preview: kept
        {5.2, 100.3} // dropped
    };
    const std::vector<Anchor> expected = {{0, 0}, {0.4, 30}, {10, 29}, {5, 100}};
    EXPECT_EQ(SourcePreviewMap::thinned(anchors), expected);
    EXPECT_TRUE(SourcePreviewMap::thinned({}).empty());
    EXPECT_EQ(SourcePreviewMap::thinned({{7, 7}}), (std::vector<Anchor>{{7, 7}}));
}

// Two real text views, laid out at a fixed width as the window would show them.
class SourcePreviewRebuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (QTextEdit* view : {&source, &preview}) {
            view->setGeometry(0, 0, 500, 400);
            view->document()->setTextWidth(480);
        }
    }

    RenderedDocument show(const QString& markdown)
    {
        MarkdownRenderer renderer(QUrl::fromLocalFile(QStringLiteral("/tmp")), 15, ThemePalette(), false);
        RenderedDocument rendered = renderer.render(markdown);
        source.setPlainText(markdown);
        source.document()->setTextWidth(480);
        preview.setDocument(TextDocumentConverter::toTextDocument(rendered.attributed).release());
        preview.document()->setParent(&preview);
        preview.document()->setTextWidth(480);
        return rendered;
    }

    QTextEdit source;
    QTextEdit preview;
};

TEST_F(SourcePreviewRebuildTest, AnchorsEachHeadingOnItsLinesInBothViews)
{
    const QString markdown = QStringLiteral("# One\n\ntext\n\n## Two\n\ntext\n\n### Three\n");
    const RenderedDocument rendered = show(markdown);
    ASSERT_EQ(rendered.headings.size(), 3u);

    SourcePreviewMap map;
    map.rebuild(source, preview, rendered.headings, markdown);

    // (0, 0) and heading One (on the first line of both) fall together, then Two,
    // Three and the end.
    ASSERT_EQ(map.anchors.size(), 4u);
    EXPECT_EQ(map.anchors[0], (Anchor{0, 0}));
    QTextDocument& sourceDocument = *source.document();
    QTextDocument& previewDocument = *preview.document();
    const std::vector<qsizetype> sourceStarts
        = {markdown.indexOf(QStringLiteral("## Two")), markdown.indexOf(QStringLiteral("### Three"))};
    for (std::size_t i = 0; i < 2; ++i) {
        const Heading& heading = rendered.headings[i + 1];
        EXPECT_EQ(map.anchors[i + 1].sourceY, DocumentGeometry::lineTop(sourceDocument, sourceStarts[i]));
        EXPECT_EQ(map.anchors[i + 1].previewY, DocumentGeometry::lineTop(previewDocument, heading.range.location));
    }
    EXPECT_EQ(map.anchors[3].sourceY, DocumentGeometry::usedHeight(sourceDocument));
    EXPECT_EQ(map.anchors[3].previewY, DocumentGeometry::usedHeight(previewDocument));

    // The source lines are plain lines of one font; the preview's headings sit lower,
    // below bigger type and paragraph spacing.
    EXPECT_GT(map.anchors[1].sourceY, 0);
    EXPECT_GT(map.anchors[2].sourceY, map.anchors[1].sourceY);
    EXPECT_GT(map.anchors[2].previewY, map.anchors[1].previewY);
    EXPECT_GT(map.anchors[3].previewY, map.anchors[2].previewY);

    // Each heading's source position maps onto its preview position.
    EXPECT_EQ(map.previewY(map.anchors[2].sourceY), map.anchors[2].previewY);
    EXPECT_EQ(map.sourceY(map.anchors[1].previewY), map.anchors[1].sourceY);
}

TEST_F(SourcePreviewRebuildTest, MeasuresFromTheTopOfTheTextWhateverTheInset)
{
    const QString markdown = QStringLiteral("intro\n\n# Heading\n\nbody\n");
    const RenderedDocument rendered = show(markdown);
    SourcePreviewMap narrow;
    narrow.rebuild(source, preview, rendered.headings, markdown);

    source.document()->setDocumentMargin(40);
    preview.document()->setDocumentMargin(17);
    SourcePreviewMap wide;
    wide.rebuild(source, preview, rendered.headings, markdown);

    ASSERT_EQ(narrow.anchors.size(), wide.anchors.size());
    for (std::size_t i = 0; i < narrow.anchors.size(); ++i) {
        // The wider margin narrows the lines but never moves them down: the inset is
        // excluded. These lines do not wrap at either width.
        EXPECT_DOUBLE_EQ(wide.anchors[i].sourceY, narrow.anchors[i].sourceY) << i;
        EXPECT_DOUBLE_EQ(wide.anchors[i].previewY, narrow.anchors[i].previewY) << i;
    }
}

TEST_F(SourcePreviewRebuildTest, HeadingsOnTheSameLinesGiveOneAnchor)
{
    const QString markdown = QStringLiteral("text\n\n# Heading\n\nmore\n");
    const RenderedDocument rendered = show(markdown);
    ASSERT_EQ(rendered.headings.size(), 1u);
    std::vector<Heading> twice = {rendered.headings.front(), rendered.headings.front()};
    SourcePreviewMap map;
    map.rebuild(source, preview, twice, markdown);
    EXPECT_EQ(map.anchors.size(), 3u); // top, the heading once, end
}

TEST_F(SourcePreviewRebuildTest, OutOfRangeHeadingLinesAndEmptyTexts)
{
    const QString markdown = QStringLiteral("one\ntwo\nthree");
    show(markdown);
    Heading past;
    past.sourceLine = 400;
    past.range = {1000000, 3};
    Heading before;
    before.sourceLine = -7;
    SourcePreviewMap map;
    map.rebuild(source, preview, {past, before}, markdown);
    ASSERT_GE(map.anchors.size(), 2u);
    // The heading past the end lands on the last line start, the preview position on
    // its last character's line.
    QTextDocument& sourceDocument = *source.document();
    EXPECT_EQ(map.anchors[1].sourceY, DocumentGeometry::lineTop(sourceDocument, markdown.indexOf(u't', 5)));

    source.clear();
    preview.clear();
    SourcePreviewMap empty;
    empty.rebuild(source, preview, {}, QString());
    EXPECT_EQ(empty.anchors, (std::vector<Anchor>{{0, 0}}));

    source.setPlainText(QStringLiteral("a line\nanother"));
    SourcePreviewMap noHeadings;
    noHeadings.rebuild(source, preview, {}, source.toPlainText());
    ASSERT_EQ(noHeadings.anchors.size(), 2u);
    EXPECT_GT(noHeadings.anchors[1].sourceY, 0);
    EXPECT_EQ(noHeadings.anchors[1].previewY, 0);
}

} // namespace
