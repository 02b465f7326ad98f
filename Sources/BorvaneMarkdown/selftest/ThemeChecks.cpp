#include "rendering/Theme.h"
#include "selftest/SelfTest.h"

#include <cmath>

namespace BorvaneMarkdown::SelfTest {

namespace {

// A component as a whole number of 255ths, halves away from zero.
qint64 byteValue(double component) { return std::llround(component * 255); }

} // namespace

void testColorParsing()
{
    heading(QStringLiteral("Color parsing (RGBA hex)"));

    const std::optional<Color> rgba = ThemeParser::color(QStringLiteral("#66ADE64D"));
    check(QStringLiteral("8-digit hex parses"), rgba.has_value());
    if (rgba) {
        checkEqual(QStringLiteral("R of #66ADE64D"), byteValue(rgba->red), 102);
        checkEqual(QStringLiteral("G of #66ADE64D"), byteValue(rgba->green), 173);
        checkEqual(QStringLiteral("B of #66ADE64D"), byteValue(rgba->blue), 230);
        checkEqual(QStringLiteral("A of #66ADE64D"), byteValue(rgba->alpha), 77);
    }

    const std::optional<Color> rgb = ThemeParser::color(QStringLiteral("#2E3440"));
    check(QStringLiteral("6-digit hex parses"), rgb.has_value());
    if (rgb) {
        checkEqual(QStringLiteral("R of #2E3440"), byteValue(rgb->red), 46);
        checkEqual(QStringLiteral("alpha of #2E3440"), byteValue(rgb->alpha), 255);
    }

    check(QStringLiteral("invalid hex rejected"), !ThemeParser::color(QStringLiteral("not-a-color")).has_value());
    check(QStringLiteral("nil rejected"), !ThemeParser::color(std::nullopt).has_value());
}

} // namespace BorvaneMarkdown::SelfTest
