#pragma once

#include "platform/AttributedString.h"

#include <QFontMetricsF>

#include <utility>
#include <vector>

namespace BorvaneMarkdown::TextMeasurement {

// Measures lines of styled text with the same QFonts that draw them
// (Font::toQFont), kerning and inline pictures included. It keeps the metrics of
// every font it has met, so measuring many lines in a few fonts (the cells of a
// table) loads each font once. Line breaks are not expected; a run without a font
// is measured in the system font at `fallbackPointSize`. Use on the GUI thread.
class LineMeasurer {
public:
    // The width in points of one line.
    double lineWidth(const AttributedString& text, double fallbackPointSize);

private:
    const QFontMetricsF& metrics(const Font& font);

    std::vector<std::pair<Font, QFontMetricsF>> m_metrics;
};

// One line measured on its own.
double lineWidth(const AttributedString& text, double fallbackPointSize);

} // namespace BorvaneMarkdown::TextMeasurement
