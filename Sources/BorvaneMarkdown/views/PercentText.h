#pragma once

#include <QString>

#include <cmath>

namespace BorvaneMarkdown {

// `percent` rounded to a whole number, halves away from zero, followed by "%"
// ("21%", "-3%"). Formatted from the rounded value itself, so no size of number
// overflows an integer; a value that is not finite reads "0%".
inline QString roundedPercentText(double percent)
{
    // Adding 0 turns a rounded -0 into 0.
    const double rounded = std::isfinite(percent) ? std::round(percent) + 0.0 : 0.0;
    return QString::number(rounded, 'f', 0) + u'%';
}

} // namespace BorvaneMarkdown
