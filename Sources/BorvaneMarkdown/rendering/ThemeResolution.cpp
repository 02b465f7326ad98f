/*
 * Decides which theme and which colours are shown. appearanceInEffect() settles light or dark from
 * the settings, and resolvedTheme() picks a theme for an appearance, ending at a built-in
 * fallback. customizedPalette() then bends a palette to the user's background and text style, and
 * paperVariant() makes one for a white page. Both recolour through adjust(), which moves a colour
 * to a wanted lightness, and the dark or light decision for a colour uses the same lightness
 * measure.
 */
#include "rendering/ThemeManager.h"

#include "platform/SystemColors.h"

#include <algorithm>
#include <limits>

namespace BorvaneMarkdown {

namespace {

// The one lightness measure: a weighted sum of the gamma-encoded components, so it
// is linear in them and adjust() can hit its target exactly.
double lightness(const Color& color) { return 0.2126 * color.red + 0.7152 * color.green + 0.0722 * color.blue; }

// The result points into the vector, so it holds only while the vector is left unchanged; null
// means nothing matched.
const Theme* firstTheme(const std::vector<Theme>& themes, auto&& predicate)
{
    const auto found = std::find_if(themes.begin(), themes.end(), predicate);
    return found == themes.end() ? nullptr : &*found;
}

// Lightness targets of the customised palette: dark mode (light text), light mode.
struct Target {
    double dark;
    double light;
    double operator()(bool darkMode) const { return darkMode ? dark : light; }
};

// Three answers: true for a dark palette, false for a light one, and absent when the text style
// expresses no choice and the callers must look elsewhere.
std::optional<bool> textStyleMode(const QString& textStyle)
{
    if (textStyle == QStringLiteral("light"))
        return true; // light text wants a dark palette
    if (textStyle == QStringLiteral("dark"))
        return false;
    return std::nullopt;
}

} // namespace

// Tries the selected theme, then its counterpart, then the default id, the first theme of the
// appearance, the first theme at all, and last the fallback, so there is a theme even for an empty
// list.
Theme ThemeManager::resolvedTheme(const std::optional<Theme>& selected, const std::vector<Theme>& themes,
                                  Theme::Appearance appearance)
{
    if (selected) {
        if (selected->appearance == appearance)
            return *selected;
        if (selected->pairID) {
            // The pair id alone is not enough: the counterpart must also have the wanted
            // appearance, or a wrongly paired file would be shown in its place.
            const QString pair = *selected->pairID;
            if (const Theme* counterpart = firstTheme(
                    themes, [&](const Theme& theme) { return theme.id == pair && theme.appearance == appearance; }))
                return *counterpart;
        }
        // With no usable counterpart the user's choice outranks the appearance, so a dark theme
        // may be returned for light.
        return *selected;
    }
    const QString defaultID =
        appearance == Theme::Appearance::dark ? QStringLiteral("default-dark") : QStringLiteral("default-light");
    if (const Theme* theme = firstTheme(themes, [&](const Theme& theme) { return theme.id == defaultID; }))
        return *theme;
    if (const Theme* theme = firstTheme(themes, [&](const Theme& theme) { return theme.appearance == appearance; }))
        return *theme;
    if (!themes.empty())
        return themes.front();
    return fallbackTheme();
}

Theme::Appearance ThemeManager::appearanceInEffect(AppearanceOverride appearanceOverride,
                                                   const std::optional<QString>& backgroundHex,
                                                   const QString& textStyle, bool systemPrefersDark)
{
    bool dark = systemPrefersDark;
    // The first setting with an opinion wins: the override, then the text style, then the
    // lightness of a custom background. A background that does not parse as a colour is passed
    // over and leaves the system preference standing.
    if (appearanceOverride != AppearanceOverride::system)
        dark = appearanceOverride == AppearanceOverride::dark;
    else if (const std::optional<bool> mode = textStyleMode(textStyle))
        dark = *mode;
    else if (const std::optional<Color> custom = ThemeParser::color(backgroundHex))
        dark = isDarkColor(*custom);
    return dark ? Theme::Appearance::dark : Theme::Appearance::light;
}

const Theme& ThemeManager::fallbackTheme()
{
    // Made once, on the first call, so its palette keeps the desktop colours that were in effect
    // then, and the returned reference stays valid for the rest of the run.
    static const Theme fallback{
        .id = QStringLiteral("fallback"),
        .name = QStringLiteral("System"),
        .author = QStringLiteral("Borvane"),
        .version = QStringLiteral("1.0"),
        .appearance = Theme::Appearance::dark,
        .pairID = std::nullopt,
        .palette = ThemePalette(),
        .sourceURL = std::nullopt,
    };
    return fallback;
}

// A lightness of exactly 0.5 counts as light.
bool ThemeManager::isDarkColor(const Color& color) { return lightness(color) < 0.5; }

// Mixes the colour with white to lighten it, or scales it towards black to darken it, and leaves
// alpha alone. The lightness weights add up to 1, so the result lands on the target: grey 0.2 with
// target 0.6 gives t = 0.4 / 0.8 = 0.5 and 0.2 + 0.5 * 0.8 = 0.6. Going down, grey 0.8 with target
// 0.2 gives t = 0.75 and 0.8 * 0.25 = 0.2.
Color ThemeManager::adjust(const Color& color, double target)
{
    target = std::clamp(target, 0.0, 1.0);
    const double current = lightness(color);
    // The least subnormal only keeps the division defined for pure white and black.
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    if (current < target) {
        const double t = (target - current) / std::max(1 - current, tiny);
        auto lighter = [t](double c) { return c + t * (1 - c); };
        return Color::sRGB(lighter(color.red), lighter(color.green), lighter(color.blue), color.alpha);
    }
    const double t = (current - target) / std::max(current, tiny);
    auto darker = [t](double c) { return c * (1 - t); };
    return Color::sRGB(darker(color.red), darker(color.green), darker(color.blue), color.alpha);
}

ThemePalette ThemeManager::customizedPalette(const ThemePalette& palette, const std::optional<QString>& backgroundHex,
                                             const QString& textStyle)
{
    const std::optional<Color> custom = ThemeParser::color(backgroundHex);
    std::optional<bool> mode = textStyleMode(textStyle);
    // The text style comes before the background, the same order as in appearanceInEffect().
    if (!mode && custom)
        mode = isDarkColor(*custom);
    // With neither setting in force the palette goes back untouched, isDark included.
    if (!mode)
        return palette;
    const bool dark = *mode;

    ThemePalette result = palette;
    const Color background = custom ? *custom : palette.background;
    auto adjusted = [dark](const Color& color, Target target) { return adjust(color, target(dark)); };
    // These surfaces drop any alpha the source colour had, so nothing behind them shows through.
    auto opaque = [dark](const Color& color, Target target) { return adjust(color, target(dark)).withAlpha(1); };

    result.background = background;
    result.text = adjusted(palette.text, {0.92, 0.12});
    result.heading = adjusted(palette.heading, {0.95, 0.1});
    result.link = adjusted(palette.link, {0.8, 0.2});
    // A code background already on the right side of 0.5 keeps the theme's own colour; only one
    // that would clash with the new mode is moved.
    if (isDarkColor(palette.codeBackground) != dark)
        result.codeBackground = adjusted(palette.codeBackground, {0.12, 0.94});
    result.codeText = adjusted(palette.codeText, {0.85, 0.2});
    result.blockquote = adjusted(palette.blockquote, {0.82, 0.3});
    result.separator = adjusted(palette.separator, {0.5, 0.55});
    // Derived from the link colour just computed, so the link must be set first.
    result.selectionBackground = opaque(result.link, {0.25, 0.82});
    // The bars take their tint from the background in use, custom or not, and differ from it in
    // lightness.
    result.toolbarBackground = opaque(background, {0.08, 0.96});
    result.sidebarBackground = opaque(background, {0.1, 0.93});
    result.minimapBackground = opaque(background, {0.07, 0.96});
    result.lineNumberColor = adjusted(palette.lineNumberColor, {0.6, 0.4});
    result.syntaxKeyword = adjusted(palette.syntaxKeyword, {0.8, 0.2});
    result.syntaxString = adjusted(palette.syntaxString, {0.8, 0.2});
    result.syntaxComment = adjusted(palette.syntaxComment, {0.7, 0.3});
    result.syntaxFunction = adjusted(palette.syntaxFunction, {0.8, 0.2});
    result.syntaxType = adjusted(palette.syntaxType, {0.8, 0.2});
    result.syntaxNumber = adjusted(palette.syntaxNumber, {0.8, 0.2});
    result.isDark = dark;
    return result;
}

ThemePalette ThemeManager::paperVariant(const ThemePalette& palette)
{
    ThemePalette paper = palette;
    paper.background = Color::white(1);
    paper.text = Color::white(0);
    paper.heading = Color::white(0);
    // Paper is a light surface whatever the screen shows, so the link takes the
    // light appearance's colour.
    paper.link = SystemColors::color(SystemColor::link, false);
    paper.codeBackground = Color::white(0.95);
    paper.codeText = Color::white(0.12);
    paper.blockquote = Color::white(0.38);
    paper.separator = Color::white(0.78);
    paper.selectionBackground = Color::white(0.86);
    // Syntax colours keep their tint but are brought to one lightness that reads on white; a very
    // dark one is raised to it. Comments get a lighter target and so stand back from the code.
    paper.syntaxKeyword = adjust(palette.syntaxKeyword, 0.32);
    paper.syntaxString = adjust(palette.syntaxString, 0.32);
    paper.syntaxComment = adjust(palette.syntaxComment, 0.45);
    paper.syntaxFunction = adjust(palette.syntaxFunction, 0.32);
    paper.syntaxType = adjust(palette.syntaxType, 0.32);
    paper.syntaxNumber = adjust(palette.syntaxNumber, 0.32);
    paper.isDark = false;
    return paper;
}

} // namespace BorvaneMarkdown
