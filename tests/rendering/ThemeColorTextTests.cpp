/*
 * Checks how hex colour text becomes a Color and what a default-built ThemePalette holds. The
 * first two tests feed literal strings to ThemeParser::color, first the accepted forms and then
 * the rejected ones. The last test builds palettes under both appearances, and has to clear the
 * forced one again because that setting outlives the test.
 */
#include "rendering/Theme.h"

#include "platform/Appearance.h"
#include "platform/SystemColors.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// Undoes the division by 255; rounding matters because a product a hair under 102 would otherwise
// be cut to 101.
int byteValue(double component) { return static_cast<int>(std::llround(component * 255)); }

} // namespace

TEST(ThemeColorText, ReadsThreeSixAndEightDigitForms)
{
    struct Case {
        const char16_t* text;
        int red, green, blue, alpha;
    };
    const Case cases[] = {
        {u"#66ADE64D", 102, 173, 230, 77}, // alpha is the last pair
        {u"#2E3440", 46, 52, 64, 255},
        {u"fff", 255, 255, 255, 255},
        {u"#FFF", 255, 255, 255, 255},
        {u"  #ffffff\t", 255, 255, 255, 255},
        {u"#abc", 0xAA, 0xBB, 0xCC, 255},
        {u"#aBcDeF", 0xAB, 0xCD, 0xEF, 255},
        {u"\u3000#000\u00A0", 0, 0, 0, 255}, // other space separators are trimmed too
        {u"#\uFF11\uFF12\uFF13", 0, 0, 0, 255}, // full-width digits pass the test but read as 0
        {u"#\uFF21A0000", 0, 0, 0, 255},        // a pair holding one of them reads as 0
    };
    for (const Case& c : cases) {
        const std::optional<Color> color = ThemeParser::color(QString::fromUtf16(c.text));
        // Fatal, because the checks below dereference the optional.
        ASSERT_TRUE(color.has_value()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(byteValue(color->red), c.red) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(byteValue(color->green), c.green) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(byteValue(color->blue), c.blue) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(byteValue(color->alpha), c.alpha) << QString::fromUtf16(c.text).toStdString();
    }
    // Each digit of the short form is doubled, so "a" stands for 0xAA.
    EXPECT_EQ(ThemeParser::color(QStringLiteral("#abc")), ThemeParser::color(QStringLiteral("#aabbcc")));
    EXPECT_EQ(ThemeParser::color(QStringLiteral("#66ADE64D"))->alpha, 77 / 255.0); // exact, not rounded to 8 bits
}

TEST(ThemeColorText, RejectsEverythingElse)
{
    // Lengths of 4, 5, 7 and 9 digits fail, as do a second "#", inner spaces and a sign. A line
    // break at either end is not trimmed, though a tab or space is.
    for (const char16_t* text : {u"not-a-color", u"", u"#", u"##fff", u"#ffff", u"#fffff", u"#fffffff",
                                 u"#fffffffff", u"#ff ff ff", u"#fff\n", u"\n#fff", u"#ggg", u"0x123",
                                 u"#e\u0301ff", u"#\U0001F600ff", u"+fff", u"-fff"})
        EXPECT_FALSE(ThemeParser::color(QString::fromUtf16(text)).has_value()) << QString::fromUtf16(text).toStdString();
    EXPECT_FALSE(ThemeParser::color(std::nullopt).has_value());
}

TEST(ThemePalette, DefaultPaletteIsDarkFlaggedAndFollowsTheAppearanceInEffect)
{
    const ThemePalette palette;
    EXPECT_TRUE(palette.isDark);
    EXPECT_EQ(palette.background, palette.codeBackground);
    // Read first, so that the test holds on a dark or a light desktop.
    const bool dark = Appearance::isDarkInEffect();
    EXPECT_EQ(palette.background, SystemColors::color(SystemColor::textBackground, dark));
    EXPECT_EQ(palette.syntaxKeyword, SystemColors::color(SystemColor::systemPurple, dark));

    // A palette takes its colours when it is built, so the force need only last for the
    // construction. isDark stays true even where the colours are the light ones.
    Appearance::force(!dark);
    const ThemePalette other;
    Appearance::force(std::nullopt);
    EXPECT_NE(other.background, palette.background);
    EXPECT_EQ(other.background, SystemColors::color(SystemColor::textBackground, !dark));
    EXPECT_TRUE(other.isDark);
}
