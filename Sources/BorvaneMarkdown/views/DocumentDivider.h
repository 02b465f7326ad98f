#pragma once

#include <algorithm>

namespace BorvaneMarkdown {

// Where the divider between source and preview stands in a split of `width` points,
// given the remembered width of the source side (0 or less: none remembered). An area
// of 320 points or less is halved; otherwise the remembered width (else half the
// area) is kept at least 160 points from either end.
inline double documentDividerPosition(double width, double sourcePaneWidth)
{
    if (width <= 320)
        return width / 2;
    const double wanted = sourcePaneWidth > 0 ? sourcePaneWidth : width / 2;
    return std::min(std::max(wanted, 160.0), width - 160);
}

} // namespace BorvaneMarkdown
