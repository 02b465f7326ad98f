#pragma once

#include <QColor>

namespace BorvaneMarkdown {

// An sRGB colour with components and alpha in 0...1, kept as doubles so the theme
// arithmetic (lightness targets, alpha kept to a thousandth) is exact; QColor keeps
// 16-bit channels and is only made when drawing.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr Color sRGB(double red, double green, double blue, double alpha = 1)
    {
        return Color{red, green, blue, alpha};
    }
    // A grey of the given white level (0 black, 1 white).
    static constexpr Color white(double level, double alpha = 1) { return Color{level, level, level, alpha}; }

    constexpr Color withAlpha(double newAlpha) const { return Color{red, green, blue, newAlpha}; }

    QColor toQColor() const;
    static Color fromQColor(const QColor& color);

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace BorvaneMarkdown
