/*
 * Converts colours to and from QColor; components outside 0...1 are clamped on the way to QColor,
 * and other colour models become RGB on the way back.
 */
#include "platform/Color.h"

#include <algorithm>

namespace BorvaneMarkdown {

namespace {
float channel(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }
} // namespace

QColor Color::toQColor() const
{
    return QColor::fromRgbF(channel(red), channel(green), channel(blue), channel(alpha));
}

Color Color::fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return Color{rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

} // namespace BorvaneMarkdown
