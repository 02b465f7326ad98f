/*
 * Computes contrast and adjusts text colours until they read on a ground. Both readable functions
 * step through hundredths, blend with over() and return the first candidate whose ratio() reaches
 * readableRatio.
 */
#include "platform/Contrast.h"

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown::Contrast {

double luminance(const Color& color)
{
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double ratio(const Color& a, const Color& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color over(const Color& ink, const Color& ground)
{
    // Black at alpha 0.25 over white gives 0.75 in each channel.
    const double a = ink.alpha;
    return Color::sRGB(ink.red * a + ground.red * (1 - a), ink.green * a + ground.green * (1 - a),
        ink.blue * a + ground.blue * (1 - a));
}

Color readableTint(const Color& ink, double alpha, const Color& ground)
{
    const Color opaqueInk = ink.withAlpha(1);
    // An alpha of 0.5 tries 0.50, 0.51 and so on to 0.99. The full ink after the loop is the
    // limit, returned without a test of its ratio.
    for (int hundredths = static_cast<int>(std::ceil(alpha * 100)); hundredths < 100; ++hundredths) {
        const Color tint = opaqueInk.withAlpha(std::max(alpha, hundredths / 100.0));
        if (ratio(over(tint, ground), ground) >= readableRatio)
            return tint;
    }
    return opaqueInk;
}

Color readableOn(const Color& colour, const Color& ground)
{
    // Toward the end that stands out more from the ground; on any ground one of
    // white and black reads.
    const Color end
        = ratio(Color::white(1), ground) > ratio(Color::white(0), ground) ? Color::white(1) : Color::white(0);
    const Color opaque = colour.withAlpha(1);
    for (int hundredths = 0; hundredths < 100; ++hundredths) {
        // Step 0 is the colour itself, so a readable one comes back unchanged. The mix is made
        // opaque and the original alpha put back afterwards; ratio() ignores it.
        const Color mixed = over(end.withAlpha(hundredths / 100.0), opaque).withAlpha(colour.alpha);
        if (ratio(mixed, ground) >= readableRatio)
            return mixed;
    }
    return end.withAlpha(colour.alpha);
}

} // namespace BorvaneMarkdown::Contrast
