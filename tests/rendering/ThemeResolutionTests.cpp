/*
 * Checks which theme is shown and how its palette is adapted to user settings and to paper. The
 * appearance in effect comes first, from the forced setting, text style, custom colour and system;
 * resolvedTheme then uses an appearance to pick from a list, and customizedPalette or paperVariant
 * recolours the result. The colour steps rest on one weighted lightness, for which isDarkColor
 * gives the verdict and adjust moves a colour to a target. The helpers build themes told apart by
 * id and palettes with known numbers, so the expected values can be worked out by hand.
 */
#include "rendering/Theme.h"

#include "platform/SystemColors.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using A = Theme::Appearance;
using Override = ThemeManager::AppearanceOverride;

namespace {

// Weighs the stored components directly, with no gamma step, and ignores alpha. The weights add up
// to 1, so a grey Color::white(x) has lightness x, apart from rounding. The targets below are
// measured on this scale.
double lightness(const Color& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; }

// The name repeats the id and the palette stays at its default, because resolution is checked here
// by id, appearance and pair.
Theme theme(const QString& id, A appearance, std::optional<QString> pair = std::nullopt)
{
    Theme made;
    made.id = id;
    made.name = id;
    made.appearance = appearance;
    made.pairID = std::move(pair);
    return made;
}

// A palette of fixed colours, so every derived colour is known.
ThemePalette fixedPalette(bool dark)
{
    ThemePalette palette;
    // Dark gives a background near 0.1 with ink at 0.85, light gives 0.95 with 0.15. Both lie far
    // from the 0.5 limit between dark and light, so rounding cannot change the verdict.
    const double base = dark ? 0.1 : 0.95;
    const double ink = dark ? 0.85 : 0.15;
    palette.background = Color::sRGB(base, base, base + 0.02);
    // 0.13 for dark and 0.98 for light, so the code background has the same darkness as the theme
    // it belongs to. A mode opposite to the theme therefore has to move it.
    palette.codeBackground = Color::sRGB(base + 0.03, base + 0.03, base + 0.03);
    for (Color* field : {&palette.text, &palette.heading, &palette.codeText, &palette.blockquote,
                         &palette.lineNumberColor, &palette.syntaxComment})
        *field = Color::sRGB(ink, ink, ink, 0.9);
    // The alpha of 0.6 makes a difference visible: fields that are derived as opaque must lose it,
    // while fields that are merely copied keep it.
    for (Color* field : {&palette.toolbarBackground, &palette.sidebarBackground, &palette.minimapBackground,
                         &palette.separator, &palette.selectionBackground})
        *field = Color::sRGB(0.5, 0.4, 0.3, 0.6);
    palette.link = Color::sRGB(0.2, 0.5, 0.9, 0.8);
    palette.syntaxKeyword = Color::sRGB(0.7, 0.3, 0.8);
    palette.syntaxString = Color::sRGB(0.3, 0.7, 0.3);
    palette.syntaxFunction = Color::sRGB(0.3, 0.5, 0.9);
    palette.syntaxType = Color::sRGB(0.9, 0.6, 0.2);
    palette.syntaxNumber = Color::sRGB(0.9, 0.4, 0.3);
    palette.isDark = dark;
    return palette;
}

// The blend and the weighted sum are floating-point work, so the target is met within a tiny
// tolerance and not bit for bit. The field name tells which row of a table failed.
void expectLightness(const Color& color, double target, const char* field)
{
    EXPECT_NEAR(lightness(color), target, 1e-12) << field;
}

} // namespace

// A selection wins if it has the wanted appearance, then its pair if the list holds one of that
// appearance, and otherwise the selection itself, even in the wrong appearance. Without a
// selection the order is the default id for the appearance, the first theme of that appearance,
// the first theme of the list, and last the fallback.
TEST(ThemeResolution, ResolvedThemeFollowsTheRulesInOrder)
{
    const Theme dusk = theme(QStringLiteral("dusk"), A::dark, QStringLiteral("dawn"));
    const Theme dawn = theme(QStringLiteral("dawn"), A::light);
    const Theme defaultDark = theme(QStringLiteral("default-dark"), A::dark, QStringLiteral("default-light"));
    const Theme defaultLight = theme(QStringLiteral("default-light"), A::light, QStringLiteral("default-dark"));
    const Theme glacier = theme(QStringLiteral("glacier"), A::light);
    const Theme oddDefault = theme(QStringLiteral("default-dark"), A::light); // a default of the other appearance
    const Theme nightA = theme(QStringLiteral("night"), A::dark);
    const Theme nightB = theme(QStringLiteral("night"), A::light); // second "night": the pair takes the first match
    const Theme pairsToNight = theme(QStringLiteral("pale"), A::light, QStringLiteral("night"));
    const Theme namesDusk = theme(QStringLiteral("other"), A::light, QStringLiteral("dusk"));
    // Order matters for the rules that take the first match: dawn stands before the other light
    // themes and default-dark before dusk, so a rule that is skipped or swapped gives a different
    // id.
    const std::vector<Theme> all = {dawn, defaultDark, defaultLight, dusk, glacier};

    struct Case {
        const char* name;
        std::optional<Theme> selected;
        std::vector<Theme> themes;
        A appearance;
        QString expected;
    };
    const Case cases[] = {
        {"selection of that appearance", dusk, all, A::dark, QStringLiteral("dusk")},
        {"selection's pair", dusk, all, A::light, QStringLiteral("dawn")},
        {"light default's pair", defaultLight, all, A::dark, QStringLiteral("default-dark")},
        {"pair missing from the list", dusk, {dusk}, A::light, QStringLiteral("dusk")},
        {"pair of the wrong appearance", pairsToNight, {nightB, pairsToNight}, A::dark, QStringLiteral("pale")},
        {"first pair of the right appearance", pairsToNight, {nightB, nightA, pairsToNight}, A::dark,
         QStringLiteral("night")},
        {"a theme naming the selection is no pair", dawn, {namesDusk, dawn}, A::dark, QStringLiteral("dawn")},
        {"no pair id", glacier, all, A::dark, QStringLiteral("glacier")},
        {"no selection, dark", std::nullopt, all, A::dark, QStringLiteral("default-dark")},
        {"no selection, light", std::nullopt, all, A::light, QStringLiteral("default-light")},
        {"default id whatever its appearance", std::nullopt, {glacier, oddDefault}, A::dark,
         QStringLiteral("default-dark")},
        {"first of the appearance", std::nullopt, {dusk, dawn, glacier}, A::light, QStringLiteral("dawn")},
        {"first of the list", std::nullopt, {dusk, defaultDark}, A::light, QStringLiteral("dusk")},
        {"empty list", std::nullopt, {}, A::light, QStringLiteral("fallback")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThemeManager::resolvedTheme(c.selected, c.themes, c.appearance).id, c.expected) << c.name;

    // The pair found is the list's own theme, not a copy of the selection.
    const Theme resolved = ThemeManager::resolvedTheme(pairsToNight, {nightB, nightA, pairsToNight}, A::dark);
    // Both "night" themes have the same id, which the table above cannot tell apart. The dark
    // appearance proves that nightB was passed over and nightA returned.
    EXPECT_EQ(resolved.appearance, A::dark);
}

// The fallback is dark whatever appearance was asked for: the empty-list case above wants light
// and still gets it. Code that uses a resolved theme must therefore read the theme's own
// appearance and not assume the requested one.
TEST(ThemeResolution, FallbackThemeIsTheSystemPalette)
{
    // Bound by reference so that the address comparison at the end tests the shared object; a copy
    // would have an address of its own.
    const Theme& fallback = ThemeManager::fallbackTheme();
    EXPECT_EQ(fallback.id, QStringLiteral("fallback"));
    EXPECT_EQ(fallback.name, QStringLiteral("System"));
    EXPECT_EQ(fallback.author, QStringLiteral("Borvane"));
    EXPECT_EQ(fallback.version, QStringLiteral("1.0"));
    EXPECT_EQ(fallback.appearance, A::dark);
    EXPECT_FALSE(fallback.pairID.has_value());
    EXPECT_FALSE(fallback.sourceURL.has_value());
    EXPECT_TRUE(fallback.palette.isDark);
    EXPECT_EQ(&ThemeManager::fallbackTheme(), &fallback); // made once
}

// The inputs rank as forced appearance, text style, valid custom colour, system setting. A lower
// one counts when those above it give no decision, as "auto" and an unreadable colour do.
TEST(ThemeResolution, AppearanceInEffectIsDecidedInOnePlace)
{
    struct Case {
        Override forced;
        std::optional<QString> hex;
        QString style;
        bool systemDark;
        A expected;
    };
    const std::optional<QString> none;
    // The two colours lie clearly on either side of 0.5: #101722 has a lightness of about 0.087
    // and #F3F7FC of about 0.967.
    const QString darkHex = QStringLiteral("#101722");
    const QString lightHex = QStringLiteral("#F3F7FC");
    const Case cases[] = {
        {Override::system, none, QStringLiteral("auto"), false, A::light},
        {Override::system, none, QStringLiteral("auto"), true, A::dark},
        // An explicit text style decides on any system: light text needs a dark theme.
        {Override::system, none, QStringLiteral("light"), false, A::dark},
        {Override::system, none, QStringLiteral("dark"), true, A::light},
        {Override::system, none, QStringLiteral("Light"), true, A::dark}, // exact, case-sensitive
        // A valid custom colour decides by its darkness; an invalid one does not count.
        {Override::system, darkHex, QStringLiteral("auto"), false, A::dark},
        {Override::system, lightHex, QStringLiteral("auto"), true, A::light},
        {Override::system, QStringLiteral("invalid"), QStringLiteral("auto"), true, A::dark},
        {Override::system, lightHex, QStringLiteral("light"), false, A::dark}, // the text style comes first
        // A forced appearance outranks everything.
        {Override::light, darkHex, QStringLiteral("auto"), true, A::light},
        {Override::dark, none, QStringLiteral("dark"), false, A::dark},
    };
    for (const Case& c : cases) {
        // The message lists the four inputs of the failing case, with "-" for an absent colour so
        // that it differs from an empty one.
        EXPECT_EQ(ThemeManager::appearanceInEffect(c.forced, c.hex, c.style, c.systemDark), c.expected)
            << int(c.forced) << " " << c.hex.value_or(QStringLiteral("-")).toStdString() << " "
            << c.style.toStdString() << " " << c.systemDark;
    }
}

// The limit belongs to the light side: exactly 0.5 is not dark. Pure blue weighs 0.0722 and is
// dark, pure green weighs 0.7152 and is not, although both have one full component.
TEST(ThemeResolution, IsDarkColorIsLightnessBelowOneHalf)
{
    EXPECT_FALSE(ThemeManager::isDarkColor(Color::white(0.5)));
    EXPECT_TRUE(ThemeManager::isDarkColor(Color::white(0.49)));
    EXPECT_TRUE(ThemeManager::isDarkColor(Color::sRGB(0, 0, 1))); // blue weighs little
    EXPECT_FALSE(ThemeManager::isDarkColor(Color::sRGB(0, 1, 0)));
    EXPECT_TRUE(ThemeManager::isDarkColor(Color::white(0.2, 0))); // alpha plays no part
}

// adjust mixes the colour with white or black by one common fraction. That keeps the components
// between 0 and 1 without clipping, and clipping would miss the target lightness.
TEST(ThemeResolution, AdjustReachesTheTargetLightnessAndKeepsAlpha)
{
    struct Case {
        Color color;
        double target;
    };
    // Black and white are the edge cases, as they can move in one direction only; pure blue needs
    // a large step, from 0.0722 up to 0.8.
    const Case cases[] = {
        {Color::sRGB(0.1, 0.2, 0.3, 0.7), 0.92}, {Color::sRGB(0.8, 0.9, 1.0, 1.0), 0.12},
        {Color::white(0), 0.5},                  {Color::white(1), 0.5},
        {Color::sRGB(0.3, 0.6, 0.1, 0.25), 0.3}, {Color::sRGB(0.0, 0.0, 1.0), 0.8},
    };
    for (const Case& c : cases) {
        const Color adjusted = ThemeManager::adjust(c.color, c.target);
        EXPECT_NEAR(lightness(adjusted), c.target, 1e-12);
        EXPECT_EQ(adjusted.alpha, c.color.alpha);
        for (double component : {adjusted.red, adjusted.green, adjusted.blue}) {
            EXPECT_GE(component, 0.0);
            EXPECT_LE(component, 1.0);
        }
    }
    // Lighter moves toward white, darker toward black, component by component.
    const Color lighter = ThemeManager::adjust(Color::sRGB(0.1, 0.2, 0.3, 0.7), 0.92);
    // The fraction is the distance to the target divided by the distance to white. The lightness
    // here is 0.18596, so t = 0.73404 / 0.81404, about 0.902, which takes red from 0.1 to about
    // 0.912 and blue from 0.3 to about 0.931.
    const double t = (0.92 - lightness(Color::sRGB(0.1, 0.2, 0.3))) / (1 - lightness(Color::sRGB(0.1, 0.2, 0.3)));
    EXPECT_DOUBLE_EQ(lighter.red, 0.1 + t * 0.9);
    EXPECT_DOUBLE_EQ(lighter.blue, 0.3 + t * 0.7);

    // At the ends of the range the result is exact white or black with the alpha kept. Targets
    // outside 0 to 1 act like the nearest end, so 1.5 equals 1 and -3 equals 0.
    EXPECT_EQ(ThemeManager::adjust(Color::sRGB(0.2, 0.4, 0.6, 0.5), 1), Color::sRGB(1, 1, 1, 0.5));
    EXPECT_EQ(ThemeManager::adjust(Color::sRGB(0.2, 0.4, 0.6), 0), Color::sRGB(0, 0, 0));
    EXPECT_EQ(ThemeManager::adjust(Color::sRGB(0.2, 0.4, 0.6), 1.5), ThemeManager::adjust(Color::sRGB(0.2, 0.4, 0.6), 1));
    EXPECT_EQ(ThemeManager::adjust(Color::sRGB(0.2, 0.4, 0.6), -3), Color::sRGB(0, 0, 0));
    // A colour already at its target comes back equal in every component, with no rounding drift.
    const Color atTarget = Color::white(0.5, 0.3);
    EXPECT_EQ(ThemeManager::adjust(atTarget, 0.5), atTarget);
}

// The mode, dark or light, is decided by the text style first and then by the custom colour, and
// it selects one column of targets for the whole palette. The theme's own darkness has no say once
// either of them decides.
TEST(ThemeResolution, CustomizedPaletteDerivesEveryFieldForTheMode)
{
    struct Target {
        const char* field;
        // A pointer to member lets one loop check many fields. The background and the code
        // background are left out of the table because they follow rules of their own.
        Color ThemePalette::*member;
        double dark;
        double light;
    };
    const Target targets[] = {
        {"text", &ThemePalette::text, 0.92, 0.12},
        {"heading", &ThemePalette::heading, 0.95, 0.1},
        {"link", &ThemePalette::link, 0.8, 0.2},
        {"codeText", &ThemePalette::codeText, 0.85, 0.2},
        {"blockquote", &ThemePalette::blockquote, 0.82, 0.3},
        {"separator", &ThemePalette::separator, 0.5, 0.55},
        {"selectionBackground", &ThemePalette::selectionBackground, 0.25, 0.82},
        {"toolbarBackground", &ThemePalette::toolbarBackground, 0.08, 0.96},
        {"sidebarBackground", &ThemePalette::sidebarBackground, 0.1, 0.93},
        {"minimapBackground", &ThemePalette::minimapBackground, 0.07, 0.96},
        {"lineNumberColor", &ThemePalette::lineNumberColor, 0.6, 0.4},
        {"syntaxKeyword", &ThemePalette::syntaxKeyword, 0.8, 0.2},
        {"syntaxString", &ThemePalette::syntaxString, 0.8, 0.2},
        {"syntaxComment", &ThemePalette::syntaxComment, 0.7, 0.3},
        {"syntaxFunction", &ThemePalette::syntaxFunction, 0.8, 0.2},
        {"syntaxType", &ThemePalette::syntaxType, 0.8, 0.2},
        {"syntaxNumber", &ThemePalette::syntaxNumber, 0.8, 0.2},
    };
    struct Case {
        // In each case below the theme is the opposite of the expected mode, so a palette that
        // kept the theme's own darkness would fail.
        bool themeDark;
        std::optional<QString> hex;
        QString style;
        bool dark;
    };
    const Case cases[] = {
        {false, QStringLiteral("#101722"), QStringLiteral("auto"), true},
        {true, QStringLiteral("#F3F7FC"), QStringLiteral("auto"), false},
        {false, std::nullopt, QStringLiteral("light"), true},
        {true, std::nullopt, QStringLiteral("dark"), false},
        {true, QStringLiteral("#101722"), QStringLiteral("dark"), false}, // the style outranks the colour's darkness
    };
    for (const Case& c : cases) {
        const ThemePalette base = fixedPalette(c.themeDark);
        const ThemePalette p = ThemeManager::customizedPalette(base, c.hex, c.style);
        // Without a custom colour the theme's background stays, even if the mode is the opposite.
        // With style "light" on the light palette the background remains near 0.95 while the other
        // fields get the dark targets.
        const Color background = c.hex ? *ThemeParser::color(c.hex) : base.background;
        EXPECT_EQ(p.background, background);
        EXPECT_EQ(p.isDark, c.dark);
        for (const Target& target : targets)
            expectLightness(p.*target.member, c.dark ? target.dark : target.light, target.field);
        // Chrome comes from the background, the selection from the new link, all opaque.
        EXPECT_EQ(p.toolbarBackground, ThemeManager::adjust(background, c.dark ? 0.08 : 0.96).withAlpha(1));
        // Uses p.link and not base.link, so the link has to be derived before the selection. The
        // new link still has the alpha of 0.8 from the theme, which withAlpha(1) removes here.
        EXPECT_EQ(p.selectionBackground, ThemeManager::adjust(p.link, c.dark ? 0.25 : 0.82).withAlpha(1));
        // Text and link keep the alpha of the theme, since adjust changes lightness alone.
        EXPECT_EQ(p.text.alpha, 0.9);
        EXPECT_EQ(p.link.alpha, 0.8);
        EXPECT_EQ(p.minimapBackground.alpha, 1);
        // The code background moves only when its darkness disagrees with the mode.
        if (ThemeManager::isDarkColor(base.codeBackground) == c.dark)
            EXPECT_EQ(p.codeBackground, base.codeBackground);
        else
            expectLightness(p.codeBackground, c.dark ? 0.12 : 0.94, "codeBackground");
    }
}

// An unreadable colour, no colour and an unknown style each leave the mode undecided, and then the
// palette comes back equal to the input in every field, with no partial recolouring.
TEST(ThemeResolution, CustomizedPaletteWithoutAModeIsThePaletteItself)
{
    const ThemePalette base = fixedPalette(false);
    EXPECT_EQ(ThemeManager::customizedPalette(base, QStringLiteral("invalid"), QStringLiteral("auto")), base);
    EXPECT_EQ(ThemeManager::customizedPalette(base, std::nullopt, QStringLiteral("auto")), base);
    EXPECT_EQ(ThemeManager::customizedPalette(base, std::nullopt, QStringLiteral("sepia")), base);
    // A translucent custom colour is the background as given, alpha included.
    const ThemePalette translucent =
        ThemeManager::customizedPalette(base, QStringLiteral("#10172280"), QStringLiteral("auto"));
    // The alpha stays with the background itself; the toolbar derived from it is opaque all the
    // same.
    EXPECT_EQ(translucent.background, *ThemeParser::color(QStringLiteral("#10172280")));
    EXPECT_EQ(translucent.toolbarBackground.alpha, 1);
}

// Page colours are replaced by fixed greys for a white sheet, whatever the theme's colours were.
// Starting from a dark palette makes this visible, since its light ink would hardly show on white.
TEST(ThemeResolution, PaperVariantIsForWhitePaper)
{
    const ThemePalette dark = fixedPalette(true);
    const ThemePalette paper = ThemeManager::paperVariant(dark);
    EXPECT_EQ(paper.background, Color::white(1));
    EXPECT_EQ(paper.text, Color::white(0));
    EXPECT_EQ(paper.heading, Color::white(0));
    EXPECT_EQ(paper.link, SystemColors::color(SystemColor::link, false));
    EXPECT_EQ(paper.codeBackground, Color::white(0.95));
    EXPECT_EQ(paper.codeText, Color::white(0.12));
    EXPECT_EQ(paper.blockquote, Color::white(0.38));
    EXPECT_EQ(paper.separator, Color::white(0.78));
    EXPECT_EQ(paper.selectionBackground, Color::white(0.86));
    // The toolbar, sidebar, minimap and line number colours are carried over untouched, including
    // their alpha.
    EXPECT_EQ(paper.toolbarBackground, dark.toolbarBackground);
    EXPECT_EQ(paper.sidebarBackground, dark.sidebarBackground);
    EXPECT_EQ(paper.minimapBackground, dark.minimapBackground);
    EXPECT_EQ(paper.lineNumberColor, dark.lineNumberColor);
    // Syntax colours keep their hue and are darkened toward black, which scales the components by
    // target over lightness. The keyword (0.7, 0.3, 0.8) has lightness 0.42114, so the factor is
    // about 0.76 and the result about (0.53, 0.23, 0.61). Comments get the lighter target 0.45 and
    // so stay fainter than the code around them.
    EXPECT_EQ(paper.syntaxKeyword, ThemeManager::adjust(dark.syntaxKeyword, 0.32));
    EXPECT_EQ(paper.syntaxNumber, ThemeManager::adjust(dark.syntaxNumber, 0.32));
    EXPECT_EQ(paper.syntaxComment, ThemeManager::adjust(dark.syntaxComment, 0.45));
    // The flag must change along with the colours, or code that reads it would treat the white
    // page as dark.
    EXPECT_FALSE(paper.isDark);
}
