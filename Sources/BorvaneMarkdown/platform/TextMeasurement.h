#pragma once

#include "platform/AttributedString.h"

namespace BorvaneMarkdown::TextMeasurement {

// The width in points of one line of styled text, measured with the same QFonts
// that draw it (Font::toQFont), kerning and inline pictures included. Line breaks
// are not expected; a run without a font is measured in the system font at
// `fallbackPointSize`.
double lineWidth(const AttributedString& text, double fallbackPointSize);

} // namespace BorvaneMarkdown::TextMeasurement
