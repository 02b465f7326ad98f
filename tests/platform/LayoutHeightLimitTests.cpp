#include "platform/LayoutHeightLimit.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

using namespace BorvaneMarkdown;

namespace {

struct Sample {
    const char* name;
    QString line; // repeated, one block each
    int blocks;
    int pixelSize;
    double lineHeightPercent; // 0: Qt's own
};

std::unique_ptr<QTextDocument> documentOf(const Sample& sample, double width)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPixelSize(sample.pixelSize);
    document->setDefaultFont(font);
    QStringList lines;
    for (int index = 0; index < sample.blocks; ++index)
        lines.append(sample.line);
    document->setPlainText(lines.join(u'\n'));
    if (sample.lineHeightPercent > 0) {
        QTextCursor all(document.get());
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setLineHeight(sample.lineHeightPercent, QTextBlockFormat::ProportionalHeight);
        format.setBottomMargin(sample.pixelSize / 2.0);
        all.mergeBlockFormat(format);
    }
    document->setTextWidth(width);
    return document;
}

} // namespace

// The estimate follows Qt's own layout closely for short lines, wrapped paragraphs,
// empty lines and proportional line heights with paragraph spacing.
TEST(LayoutHeightLimit, EstimateIsCloseToQtsLayout)
{
    const Sample samples[] = {
        {"one letter", QStringLiteral("a"), 2000, 16, 0},
        {"empty lines", QString(), 2000, 13, 0},
        {"large letters", QStringLiteral("a"), 500, 100, 0},
        {"wrapped paragraphs", QStringLiteral("lorem ipsum dolor sit amet ").repeated(40), 200, 15, 0},
        {"spaced paragraphs", QStringLiteral("a short paragraph"), 1000, 15, 145},
    };
    for (const Sample& sample : samples) {
        const auto document = documentOf(sample, 600);
        const double estimate = LayoutHeightLimit::estimatedHeight(*document, 600, document->defaultFont());
        const double laidOut = document->documentLayout()->documentSize().height();
        EXPECT_GT(estimate, laidOut * 0.8) << sample.name;
        EXPECT_LT(estimate, laidOut * 1.25) << sample.name;
    }
}

// Markdown headings are sized by Qt from the document's default font (a size
// adjustment, not a size of their own); the estimate sizes them the same way, in a
// default font given in pixels or in points. (It counted them in the default size,
// half their height.)
TEST(LayoutHeightLimit, EstimateSizesHeadingsAsQtDoes)
{
    const struct {
        const char* name;
        QString markdown;
        bool points;
    } samples[] = {
        {"first-level headings, pixels", QStringLiteral("# a\n").repeated(1000), false},
        {"first-level headings, points", QStringLiteral("# a\n").repeated(1000), true},
        {"headings of every level", QStringLiteral("# a\n## b\n### c\n#### d\n##### e\n###### f\n").repeated(200), false},
    };
    for (const auto& sample : samples) {
        QTextDocument document;
        QFont font = document.defaultFont();
        if (sample.points)
            font.setPointSizeF(10);
        else
            font.setPixelSize(13);
        document.setDefaultFont(font);
        document.setMarkdown(sample.markdown);
        document.setTextWidth(600);
        const double estimate = LayoutHeightLimit::estimatedHeight(document, 600, font);
        const double laidOut = document.documentLayout()->documentSize().height();
        EXPECT_GT(estimate, laidOut * 0.8) << sample.name;
        EXPECT_LT(estimate, laidOut * 1.25) << sample.name;
    }
}

// Sizes are kept, shrunk until the estimate fits, or refused below the smallest size.
TEST(LayoutHeightLimit, FittingFontSizeShrinksUntilTheEstimateFits)
{
    const double limit = LayoutHeightLimit::maximumHeight;
    // An estimate proportional to the size, plus whole pixels per line that do not shrink.
    const auto tallAt = [&](double linesPerPoint, double fixed) {
        return [=](double size) { return size * linesPerPoint + fixed; };
    };
    EXPECT_EQ(LayoutHeightLimit::fittingFontSize(13, tallAt(limit / 13, 0)), 13.0);
    const std::optional<double> shrunk = LayoutHeightLimit::fittingFontSize(13, tallAt(limit / 4, limit / 4));
    ASSERT_TRUE(shrunk);
    EXPECT_LT(*shrunk, 3.0);
    EXPECT_GE(*shrunk, LayoutHeightLimit::minimumFontSize);
    EXPECT_LE(*shrunk * limit / 4 + limit / 4, limit);
    EXPECT_FALSE(LayoutHeightLimit::fittingFontSize(13, tallAt(limit, 0)));
}
