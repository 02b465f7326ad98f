/*
 * Checks theme colours, the built-in theme files and the palettes derived from custom backgrounds.
 * The parsing group loads each theme file it finds into a map by id, and the later checks of
 * names, pairs, contrast and resolution all read that map. The contrast group loads its two themes
 * again by itself, so neither group depends on the other having run. Both get the folder from
 * bundledThemesDirectory() and record a failure when they cannot go on without it.
 */
#include "rendering/Theme.h"
#include "selftest/SelfTest.h"
#include "selftest/ThemeValueText.h"

#include <QDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>

namespace BorvaneMarkdown::SelfTest {

namespace {

// A component as a whole number of 255ths, halves away from zero.
qint64 byteValue(double component) { return std::llround(component * 255); }

// Includes the dot, so cutting off its length leaves the bare id, and appending it to an id gives
// the file name again.
const QString themeSuffix = QStringLiteral(".ravindel-theme");

// A file whose extension is exactly "ravindel-theme"; a name that is only the
// extension is a hidden file without one.
bool isThemeFile(const QString& fileName)
{
    return fileName.endsWith(themeSuffix) && fileName.size() > themeSuffix.size();
}

// Expects a name that isThemeFile() accepted: "dusk.ravindel-theme" gives "dusk", while another
// name would simply lose its last characters.
QString themeID(const QString& fileName) { return fileName.left(fileName.size() - themeSuffix.size()); }

// The sample of an incomplete file: the header comment and the block, one property.
const QString incompleteTheme = QStringLiteral("/* Ravindel Theme: broken */\n"
                                               ":root {\n"
                                               "    --qz-background: #101010;\n"
                                               "}");

} // namespace

void testColorParsing()
{
    heading(QStringLiteral("Color parsing (RGBA hex)"));

    // The digits are read in pairs as red, green, blue and alpha, with alpha last: 66, AD, E6 and
    // 4D are 102, 173, 230 and 77. Comparing whole 255ths keeps floating-point rounding out of the
    // result.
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
        // Six digits carry no alpha, so the colour must come out fully opaque, which is 255.
        checkEqual(QStringLiteral("alpha of #2E3440"), byteValue(rgb->alpha), 255);
    }

    check(QStringLiteral("invalid hex rejected"), !ThemeParser::color(QStringLiteral("not-a-color")).has_value());
    check(QStringLiteral("nil rejected"), !ThemeParser::color(std::nullopt).has_value());
}


void testThemeParsing()
{
    heading(QStringLiteral("Theme parsing"));

    const std::optional<QString> directory = bundledThemesDirectory();
    // Recorded before the early return, so a missing folder shows up as a failed check and not as
    // a silently shorter group.
    check(QStringLiteral("built-in themes directory found"), directory.has_value());
    if (!directory)
        return;

    // File-name order, so the report reads the same on every file system.
    QStringList files = QDir(*directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                   | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Hidden entries are listed as well, so a file called just ".ravindel-theme" reaches this
    // filter and is dropped by its length test.
    files.removeIf([](const QString& name) { return !isThemeFile(name); });
    std::sort(files.begin(), files.end());
    checkEqual(QStringLiteral("five built-in themes present"), files.size(), qsizetype(5));

    std::map<QString, Theme> parsed;
    for (const QString& file : std::as_const(files)) {
        const QString id = themeID(file);
        const std::optional<Theme> theme =
            ThemeManager::loadTheme(QUrl::fromLocalFile(QDir(*directory).filePath(file)), id);
        check(QStringLiteral("parse ") + id, theme.has_value());
        // A theme that fails to load is left out of the map; its own check has failed already, and
        // the lookups below report it as absent instead of reading an empty optional.
        if (theme)
            parsed.insert_or_assign(id, *theme);
    }
    // The pointer refers into the map and stays valid because the map is not changed after the
    // loading loop.
    auto find = [&](const QString& id) -> const Theme* {
        const auto found = parsed.find(id);
        return found == parsed.end() ? nullptr : &found->second;
    };
    // A missing theme gives an empty optional, which differs from any expected name, so the check
    // fails with a readable report instead of dereferencing null.
    auto displayName = [&](const QString& id) -> std::optional<QString> {
        const Theme* theme = find(id);
        return theme ? std::optional<QString>(theme->name) : std::nullopt;
    };
    auto appearance = [&](const QString& id) -> std::optional<Theme::Appearance> {
        const Theme* theme = find(id);
        return theme ? std::optional<Theme::Appearance>(theme->appearance) : std::nullopt;
    };

    checkEqual(QStringLiteral("default-dark display name"), displayName(QStringLiteral("default-dark")),
               std::optional<QString>(QStringLiteral("Borvane Dark")));
    checkEqual(QStringLiteral("default-light display name"), displayName(QStringLiteral("default-light")),
               std::optional<QString>(QStringLiteral("Borvane Light")));
    checkEqual(QStringLiteral("glacier display name"), displayName(QStringLiteral("glacier")),
               std::optional<QString>(QStringLiteral("Glacier")));
    checkEqual(QStringLiteral("dusk display name"), displayName(QStringLiteral("dusk")),
               std::optional<QString>(QStringLiteral("Dusk")));
    checkEqual(QStringLiteral("dawn display name"), displayName(QStringLiteral("dawn")),
               std::optional<QString>(QStringLiteral("Dawn")));

    // The size is tested first because all_of is true for an empty map, and the check would
    // otherwise pass when no theme had loaded.
    check(QStringLiteral("all built-in themes are Borvane originals"),
          parsed.size() == 5 && std::all_of(parsed.begin(), parsed.end(), [](const auto& entry) {
              return entry.second.author == QStringLiteral("Borvane Markdown");
          }));

    checkEqual(QStringLiteral("default-dark appearance"), appearance(QStringLiteral("default-dark")),
               std::optional<Theme::Appearance>(Theme::Appearance::dark));
    checkEqual(QStringLiteral("default-light appearance"), appearance(QStringLiteral("default-light")),
               std::optional<Theme::Appearance>(Theme::Appearance::light));

    const Theme* defaultDark = find(QStringLiteral("default-dark"));
    // A missing default-dark and one without a pair both give an empty optional here, and either
    // fails the check.
    checkEqual(QStringLiteral("default-dark pairs with default-light"),
               defaultDark ? defaultDark->pairID : std::nullopt,
               std::optional<QString>(QStringLiteral("default-light")));

    // Goes over the themes that loaded, in id order because the map is sorted, so the report lines
    // keep the same order from run to run.
    for (const auto& [id, theme] : parsed) {
        check(id + QStringLiteral(" body text has readable contrast"),
              isReadable(theme.palette.text, theme.palette.background));
        check(id + QStringLiteral(" code text has readable contrast"),
              isReadable(theme.palette.codeText, theme.palette.codeBackground));
        // A pair is optional, so only a theme that names one is tested. The named id must be among
        // the loaded themes, or switching appearance could not find it.
        if (theme.pairID)
            check(id + QStringLiteral(" appearance pair exists"), find(*theme.pairID) != nullptr);
    }

    // Copies of the loaded themes, passed as the full list from which resolvedTheme() picks.
    std::vector<Theme> all;
    for (const auto& entry : parsed)
        all.push_back(entry.second);
    // An id that did not load becomes an empty selection, which is the same input as making no
    // choice.
    auto selection = [&](const QString& id) {
        const Theme* theme = find(id);
        return theme ? std::optional<Theme>(*theme) : std::nullopt;
    };
    // The selected theme and the requested appearance disagree on purpose, here and in the next
    // check, so the answer has to come from following the pair: dusk with light must give dawn.
    checkEqual(QStringLiteral("system light resolves the selected dark theme's light pair"),
               ThemeManager::resolvedTheme(selection(QStringLiteral("dusk")), all, Theme::Appearance::light).id,
               QStringLiteral("dawn"));
    checkEqual(QStringLiteral("system dark resolves the selected light theme's dark pair"),
               ThemeManager::resolvedTheme(selection(QStringLiteral("default-light")), all, Theme::Appearance::dark).id,
               QStringLiteral("default-dark"));
    checkEqual(QStringLiteral("no explicit choice uses the Borvane default"),
               ThemeManager::resolvedTheme(std::nullopt, all, Theme::Appearance::dark).id,
               QStringLiteral("default-dark"));
    // The list holds dusk alone, so its light pair cannot be found, and the selection must survive
    // instead of being replaced by a default.
    if (const Theme* dusk = find(QStringLiteral("dusk"))) {
        checkEqual(QStringLiteral("missing pair preserves the selected theme"),
                   ThemeManager::resolvedTheme(*dusk, {*dusk}, Theme::Appearance::light).id, QStringLiteral("dusk"));
    }

    // The text is well formed but sets a single property, so the rejection comes from what is
    // absent and not from broken syntax.
    const ThemeParser::ParseResult incomplete = ThemeParser::parse(incompleteTheme, QStringLiteral("broken"), std::nullopt);
    check(QStringLiteral("incomplete theme rejected"), std::holds_alternative<ThemeParser::ParseError>(incomplete));
}

void testTextContrast()
{
    heading(QStringLiteral("Custom text contrast"));

    // The alpha of 0.7 is for the last of these checks: an adjustment that reset it to 1 would be
    // caught there. It has no influence on the luminance comparisons.
    const Color dark = Color::sRGB(0.1, 0.2, 0.3, 0.7);
    const Color light = Color::sRGB(0.8, 0.9, 1.0, 1.0);
    const Color lightened = ThemeManager::adjust(dark, 0.92);
    const Color darkened = ThemeManager::adjust(light, 0.12);
    check(QStringLiteral("Light Text actually lightens dark colors"), luminance(lightened) > luminance(dark));
    check(QStringLiteral("Dark Text darkens light colors"), luminance(darkened) < luminance(light));
    check(QStringLiteral("Light Text is readable on a dark custom background"), isReadable(lightened, Color::white(0)));
    check(QStringLiteral("Dark Text is readable on a light custom background"), isReadable(darkened, Color::white(1)));
    // Compared with a tolerance, since the component may not come back as exactly the same
    // floating-point number.
    check(QStringLiteral("text adjustment preserves alpha"), std::abs(lightened.alpha - 0.7) < 0.001);

    const std::optional<QString> directory = bundledThemesDirectory();
    // An absent folder and a file that does not load both give an empty optional, so the single
    // test below covers either case.
    auto load = [&](const QString& id) -> std::optional<Theme> {
        if (!directory)
            return std::nullopt;
        return ThemeManager::loadTheme(QUrl::fromLocalFile(QDir(*directory).filePath(id + themeSuffix)), id);
    };
    const std::optional<Theme> defaultLight = load(QStringLiteral("default-light"));
    const std::optional<Theme> defaultDark = load(QStringLiteral("default-dark"));
    if (!defaultLight || !defaultDark) {
        // Records an explicit failure, since returning without one would let the group pass with
        // its palette checks left out. The return also keeps the dereferences below from touching
        // an empty optional.
        check(QStringLiteral("custom contrast theme fixtures are available"), false);
        return;
    }

    struct Case {
        QString name;
        // A reference into defaultLight or defaultDark, both of which are locals of this function
        // and outlive the cases.
        const ThemePalette& palette;
        QString backgroundHex;
        bool dark;
    };
    // Each background is the opposite of its theme: near-black #101722 on the light one,
    // near-white #F3F7FC on the dark one. Text kept from the theme would be hard to read there, so
    // the palette has to adapt, and isDark must follow the new background.
    const Case cases[] = {
        {QStringLiteral("dark custom background on light theme"), defaultLight->palette, QStringLiteral("#101722"), true},
        {QStringLiteral("light custom background on dark theme"), defaultDark->palette, QStringLiteral("#F3F7FC"), false},
    };
    for (const Case& c : cases) {
        const ThemePalette p = ThemeManager::customizedPalette(c.palette, c.backgroundHex, QStringLiteral("auto"));
        // Parsed by the same function the colour checks cover, so the background can be compared
        // for exact equality; an unparsed colour fails the check.
        const std::optional<Color> requested = ThemeParser::color(c.backgroundHex);
        check(c.name + QStringLiteral(" preserves the requested background"), requested && p.background == *requested);
        checkEqual(c.name + QStringLiteral(" matches native chrome"), p.isDark, c.dark);
        // The one text colour has to reach the readable ratio on all five surfaces, so a surface
        // still carrying the old theme's shade fails under its own label.
        const std::pair<const char*, Color> surfaces[] = {
            {"document", p.background},
            {"toolbar", p.toolbarBackground},
            {"sidebar", p.sidebarBackground},
            {"minimap", p.minimapBackground},
            {"selection", p.selectionBackground},
        };
        for (const auto& [label, surface] : surfaces) {
            check(c.name + QStringLiteral(" has readable ") + QLatin1String(label) + QStringLiteral(" text"),
                  isReadable(p.text, surface));
        }
        // Code has its own text and background colours, so the surfaces above say nothing about
        // it.
        check(c.name + QStringLiteral(" has readable code"), isReadable(p.codeText, p.codeBackground));
    }

    // "invalid" is not a hex colour, so the customisation must fall back to the given palette:
    // background and text are compared with the originals exactly, not merely tested for contrast.
    const ThemePalette unchanged =
        ThemeManager::customizedPalette(defaultLight->palette, QStringLiteral("invalid"), QStringLiteral("auto"));
    check(QStringLiteral("invalid custom background leaves the original palette readable"),
          unchanged.background == defaultLight->palette.background && unchanged.text == defaultLight->palette.text);
}

} // namespace BorvaneMarkdown::SelfTest
