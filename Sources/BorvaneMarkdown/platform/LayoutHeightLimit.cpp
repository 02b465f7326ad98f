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

struct FontMeasure {
    double lineSpacing = 0;
    double characterWidth = 0;
};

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

} // namespace

double LayoutHeightLimit::estimatedHeight(const QTextDocument& document, double width, const QFont& defaultFont)
{
    const double lineWidth = std::max(width, 1.0);
    // Formats repeat: measure each font once.
    QHash<int, FontMeasure> measures;
    const auto measureOf = [&](const QTextCharFormat& format, int index) {
        const auto known = measures.constFind(index);
        if (known != measures.constEnd())
            return *known;
        const QFontMetricsF metrics(format.font().resolve(defaultFont));
        // Qt rounds each line's height up to whole pixels.
        const FontMeasure measure{std::ceil(metrics.lineSpacing()), metrics.averageCharWidth()};
        measures.insert(index, measure);
        return measure;
    };

    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    double height = root.topMargin() + root.bottomMargin() + 2 * (root.border() + root.padding());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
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
        const double lines = std::max(1.0, std::ceil(textWidth / lineWidth));
        height += lines * lineHeight(format, tallest.lineSpacing) + format.topMargin() + format.bottomMargin();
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
