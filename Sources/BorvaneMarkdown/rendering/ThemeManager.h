#pragma once

#include "platform/Color.h"
#include "rendering/ThemePalette.h"
#include "rendering/ThemeParser.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>
#include <vector>

namespace BorvaneMarkdown {

// The theme catalogue of the process (built-in themes from the application's
// resources, the user's own from the user themes folder), the user's choice and
// forced appearance, and the screen and paper palettes drawn from them. Every
// change of choice or appearance posts didChangeNotification. Main thread only.
//
// The static members are the pure rules behind the palettes: resolution of the
// theme shown for an appearance, the appearance in effect, the lightness
// adjustment and the customised and paper palettes.
class ThemeManager {
public:
    // The forced appearance, stored as "system", "light" or "dark".
    enum class AppearanceOverride { system, light, dark };

    // Why an import failed: the chosen file is not a theme (parseError, the
    // unreadable error "not a valid Ravindel theme file"), or writing its copy
    // failed (the writer's own sentence, the system's reason in it).
    struct ImportError {
        std::optional<ThemeParser::ParseError> parseError;
        QString fileSystemError;

        QString description() const { return parseError ? parseError->description() : fileSystemError; }
    };
    // The imported theme (as read from the chosen file), or why there is none.
    using ImportResult = std::variant<Theme, ImportError>;

    // Posted on the shared notification centre after select() and after every write
    // of the appearance override.
    static inline const QString didChangeNotification = QStringLiteral("BorvaneMarkdown.themeDidChange");

    // The one manager of the application: built-in themes from the resources'
    // "Themes" folder, user themes from userThemesDirectory(). Made on first use.
    static ThemeManager& shared();

    // A manager over the given folders (no built-in folder means no built-in
    // themes); it reads them at once. The settings are the application's store.
    ThemeManager(std::optional<QString> builtInThemesFolder, QString userThemesFolder);
    ThemeManager(const ThemeManager&) = delete;
    ThemeManager& operator=(const ThemeManager&) = delete;

    // Built-in and user themes, sorted by name (case-insensitive, locale rules);
    // themes with equal names keep file-name order, built-in ones first.
    const std::vector<Theme>& themes() const { return m_themes; }
    // The user's choice; absent without one or when its id is not in the catalogue.
    const std::optional<Theme>& selectedTheme() const { return m_selectedTheme; }

    // Re-reads both folders (creating the user folder when missing) and the stored
    // choice; a user theme replaces a built-in one of the same id. Unreadable or
    // invalid files are skipped. Removes the obsolete "selectedThemeID" key. Posts
    // nothing. Reads and parses every file.
    void reload();
    // Makes the theme the choice and stores it; while the appearance is forced, the
    // theme's own appearance becomes the forced one. Posts the notification.
    void select(const Theme& theme);
    // select() of the first catalogue theme with the id; an unknown id does nothing.
    void selectTheme(const QString& id);
    // Copies a theme file into the user themes folder (atomically, replacing a file of
    // the same name), reloads and selects it, posting one notification. The file is
    // read once: the bytes copied are the bytes parsed. A file that does not parse is
    // copied nowhere and posts nothing; neither does a failed copy, whose error is the
    // writer's own sentence. A copy put in place with a failure all the same ("The
    // file was written, but …") is reloaded into the catalogue, not selected.
    ImportResult importTheme(const QUrl& fileURL);

    // The stored override; a missing or unknown text reads as system.
    AppearanceOverride appearanceOverride() const;
    // Stores the override and posts the notification, also when it did not change.
    void setAppearanceOverride(AppearanceOverride appearanceOverride);

    // The appearance in effect, from the override, the stored text style and custom
    // background, and the desktop's own preference (appearanceInEffect()).
    Theme::Appearance effectiveAppearance() const;
    // The screen palette: the theme resolved for effectiveAppearance(), customised
    // by the stored background colour and text style. Computed at each call.
    ThemePalette effectivePalette() const;
    // The PDF palette: the theme resolved for light; a dark one's paper variant.
    ThemePalette paperPalette() const;

    QString userThemesFolder() const { return m_userThemesFolder; }

    // The user's themes folder: the generic data location + "/BorvaneMarkdown/Themes".
    // It is not created here.
    static QString userThemesDirectory();

    // The file read as UTF-8 and parsed with the id and the file as source URL;
    // absent when it is not a regular file, not UTF-8, or not a theme.
    static std::optional<Theme> loadTheme(const QUrl& fileURL, const QString& id);

    // The theme shown for an appearance. With a selection: the selection when it has
    // that appearance, else the first theme of `themes` whose id is its pair id and
    // that has the appearance, else the selection itself. Without one: the first
    // "default-dark" or "default-light" theme (by the requested appearance), else
    // the first theme of the appearance, else the first theme, else fallbackTheme().
    static Theme resolvedTheme(const std::optional<Theme>& selected, const std::vector<Theme>& themes,
                               Theme::Appearance appearance);

    // The one place that decides the appearance in effect: a forced light or dark
    // override; else text style "light" (light text, so dark) or "dark" (light);
    // else a valid custom background colour, dark when it is dark; else the
    // desktop's preference. The palettes, the theme resolution and the settings'
    // marked card all follow it, so text is drawn on the background it was made for.
    static Theme::Appearance appearanceInEffect(AppearanceOverride appearanceOverride,
                                                const std::optional<QString>& backgroundHex,
                                                const QString& textStyle, bool systemPrefersDark);

    // id "fallback", name "System", author "Borvane", version "1.0", dark, no pair,
    // the default palette. Made once.
    static const Theme& fallbackTheme();

    // Lightness (0.2126 R + 0.7152 G + 0.0722 B of the gamma-encoded components)
    // below 0.5.
    static bool isDarkColor(const Color& color);

    // The colour moved toward white or black until its lightness equals the target
    // (clamped to 0...1), alpha kept.
    static Color adjust(const Color& color, double lightness);

    // The palette for a custom background colour text and a text style ("light" for
    // light text, "dark" for dark text, anything else automatic). A valid colour
    // becomes the background; the mode is the text style's, else the custom
    // colour's darkness; every other colour is re-derived for that mode and isDark
    // set from it. Automatic without a valid colour returns the palette unchanged.
    static ThemePalette customizedPalette(const ThemePalette& palette, const std::optional<QString>& backgroundHex,
                                          const QString& textStyle);

    // The palette for white paper: white background, black text and headings, the
    // light link colour, greys for code, quotes, separators and selection, syntax
    // colours darkened; toolbar, sidebar, minimap and line-number colours kept.
    static ThemePalette paperVariant(const ThemePalette& palette);

private:
    std::optional<QString> m_builtInThemesFolder;
    QString m_userThemesFolder;
    std::vector<Theme> m_themes;
    std::optional<Theme> m_selectedTheme;
};

} // namespace BorvaneMarkdown
