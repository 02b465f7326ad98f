#pragma once

#include "platform/Color.h"

namespace BorvaneMarkdown::Contrast {

// Readability of text colours, by the WCAG contrast ratio.

// The ratio that text must reach against its background.
constexpr double readableRatio = 4.5;

// Relative luminance of the colour's linearised sRGB components; alpha is ignored.
double luminance(const Color& color);
// (L1 + 0.05) / (L2 + 0.05) with L1 the larger luminance; alpha is ignored.
double ratio(const Color& a, const Color& b);
// The opaque colour seen when `ink` (with its alpha) is drawn over the opaque `ground`.
Color over(const Color& ink, const Color& ground);
// `ink` at `alpha`, as a quieter text colour on `ground`; when that would not read
// (a ratio below readableRatio) the alpha is raised, in hundredths, just far enough,
// up to the full ink.
Color readableTint(const Color& ink, double alpha, const Color& ground);
// `colour` as text on `ground`: unchanged when it reads, otherwise mixed toward white
// (on a dark ground) or black (on a light one), in hundredths, just far enough.
Color readableOn(const Color& colour, const Color& ground);

} // namespace BorvaneMarkdown::Contrast
