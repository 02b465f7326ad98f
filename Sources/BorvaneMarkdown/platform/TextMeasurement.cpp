/*
 * Adds up a line's width run by run: pictures by their own size, other text by its font's advance
 * plus kerning. Metrics are cached in the measurer and searched linearly, so many lines should
 * share one measurer; the free function starts with an empty cache.
 */
#include "platform/TextMeasurement.h"

namespace BorvaneMarkdown::TextMeasurement {

const QFontMetricsF& LineMeasurer::metrics(const Font& font)
{
    for (const auto& [known, metrics] : m_metrics) {
        if (known == font)
            return metrics;
    }
    // Growing the vector moves its elements, so a returned reference holds only until a call meets
    // another new font.
    m_metrics.emplace_back(font, QFontMetricsF(font.toQFont()));
    return m_metrics.back().second;
}

double LineMeasurer::lineWidth(const AttributedString& text, double fallbackPointSize)
{
    double width = 0;
    for (const AttributedString::Run& run : text.runs()) {
        const QStringView piece = QStringView(text.string()).mid(run.range.location, run.range.length);
        if (run.attributes.attachment) {
            const qsizetype pictures = piece.count(QChar::ObjectReplacementCharacter);
            width += pictures * run.attributes.attachment->size.width();
            if (pictures == piece.size())
                continue;
        }
        width += metrics(run.attributes.font.value_or(Font::system(fallbackPointSize))).horizontalAdvance(piece.toString());
        // Added per UTF-16 unit, the last included: 0.5 over "abc" adds 1.5.
        if (run.attributes.kern)
            width += *run.attributes.kern * static_cast<double>(piece.size());
    }
    return width;
}

double lineWidth(const AttributedString& text, double fallbackPointSize)
{
    return LineMeasurer().lineWidth(text, fallbackPointSize);
}

} // namespace BorvaneMarkdown::TextMeasurement
