#include "platform/LayoutHeightLimit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cmath>
#include <functional>

namespace BorvaneMarkdown {

namespace {

// The height of one line in `format`, as Qt's layout advances by it.
double lineHeight(const QTextBlockFormat& format, double fontLineSpacing)
{
    const double value = format.lineHeight();
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        return fontLineSpacing * value / 100;
    case QTextBlockFormat::FixedHeight:
        return value;
    case QTextBlockFormat::MinimumHeight:
        return std::max(fontLineSpacing, value);
    case QTextBlockFormat::LineDistanceHeight:
        return fontLineSpacing + value;
    default:
        return fontLineSpacing;
    }
}

// The font Qt lays text of `format` out in, in a document whose default font is
// `defaultFont`: what the format sets and the rest from the default, with a size
// adjustment (Markdown headings, HTML's font sizes) scaled from the default's size
// as Qt's format collection scales it, a size the format's font() no longer holds.
QFont layoutFont(const QTextCharFormat& format, const QFont& defaultFont)
{
    QFont font = format.font().resolve(defaultFont);
    if (!format.hasProperty(QTextFormat::FontSizeAdjustment))
        return font;
    static constexpr double scales[] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    const double scale = scales[std::clamp(format.intProperty(QTextFormat::FontSizeAdjustment) + 2, 0, 6)];
    if (defaultFont.pointSizeF() > 0)
        font.setPointSizeF(scale * defaultFont.pointSizeF());
    else
        font.setPixelSize(qRound(scale * defaultFont.pixelSize()));
    return font;
}

} // namespace

LayoutHeightLimit::FontMeasure LayoutHeightLimit::fontMeasure(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // Qt rounds each line's height up to whole pixels.
    return FontMeasure{std::ceil(metrics.lineSpacing()), metrics.averageCharWidth()};
}

double LayoutHeightLimit::lineCount(double textWidth, double width)
{
    return std::max(1.0, std::ceil(textWidth / std::max(width, 1.0)));
}

double LayoutHeightLimit::estimatedHeight(const QTextDocument& document, double width, const QFont& defaultFont)
{
    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    return root.topMargin() + root.bottomMargin() + 2 * (root.border() + root.padding())
        + estimatedHeight(document.begin(), QTextBlock(), width, defaultFont);
}

double LayoutHeightLimit::estimatedHeight(
    const QTextBlock& first, const QTextBlock& end, double width, const QFont& defaultFont)
{
    // Formats repeat: measure each font once.
    QHash<int, FontMeasure> measures;
    const auto measureOf = [&](const QTextCharFormat& format, int index) {
        const auto known = measures.constFind(index);
        if (known != measures.constEnd())
            return *known;
        const FontMeasure measure = fontMeasure(layoutFont(format, defaultFont));
        measures.insert(index, measure);
        return measure;
    };

    double height = 0;
    for (QTextBlock block = first; block.isValid() && block != end; block = block.next()) {
        // The paragraph mark's font sets the height of an empty block.
        FontMeasure tallest = measureOf(block.charFormat(), block.charFormatIndex());
        double textWidth = 0;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            const FontMeasure measure = measureOf(piece.charFormat(), piece.charFormatIndex());
            tallest.lineSpacing = std::max(tallest.lineSpacing, measure.lineSpacing);
            textWidth += piece.length() * measure.characterWidth;
        }
        const QTextBlockFormat format = block.blockFormat();
        height += lineCount(textWidth, width) * lineHeight(format, tallest.lineSpacing) + format.topMargin()
            + format.bottomMargin();
    }
    return height;
}

std::optional<double> LayoutHeightLimit::fittingFontSize(double size, const std::function<double(double)>& estimateAt)
{
    // Heights do not shrink quite in proportion (whole pixels per line), so a few rounds.
    for (int round = 0; round < 8 && size >= minimumFontSize; ++round) {
        const double estimate = estimateAt(size);
        if (estimate <= maximumHeight)
            return size;
        size = std::min(size * 0.95 * maximumHeight / estimate, size - 0.5);
    }
    return std::nullopt;
}

} // namespace BorvaneMarkdown
