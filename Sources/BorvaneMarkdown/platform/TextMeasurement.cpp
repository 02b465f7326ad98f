#include "platform/TextMeasurement.h"

#include <QFontMetricsF>

namespace BorvaneMarkdown::TextMeasurement {

double lineWidth(const AttributedString& text, double fallbackPointSize)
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
        const Font font = run.attributes.font.value_or(Font::system(fallbackPointSize));
        const QFontMetricsF metrics(font.toQFont());
        width += metrics.horizontalAdvance(piece.toString());
        if (run.attributes.kern)
            width += *run.attributes.kern * static_cast<double>(piece.size());
    }
    return width;
}

} // namespace BorvaneMarkdown::TextMeasurement
