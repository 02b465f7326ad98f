/*
 * Turns a theme file's text into a Theme, or into a ParseError that says why it was refused.
 * parse() rejects blank text and text without ":root", then holds the custom properties against
 * one table of required names and fills the palette from that same table. The metadata supplies
 * appearance, name, author, version and pair, with a default or an absent value where a key is
 * missing. humanize() makes a display name from the id when the metadata gives no useful one.
 * Nothing is kept between calls.
 */
#include "rendering/ThemeParser.h"

#include "platform/Unicode.h"
#include "rendering/ThemeFileScanner.h"

#include <QStringList>

namespace BorvaneMarkdown {

QString Theme::appearanceText(Appearance appearance)
{
    return appearance == Appearance::light ? QStringLiteral("light") : QStringLiteral("dark");
}

namespace ThemeParser {

namespace {

// The member pointer ties a property name to its palette field, so the check for missing names and
// the filling of the palette walk the same table and cannot disagree. A colour added to
// ThemePalette needs a row here before a theme file can set it.
struct RequiredProperty {
    const char16_t* name;
    Color ThemePalette::*field;
};

// The nineteen colours a theme file must declare, in palette order: the order in
// which missing ones are named.
constexpr RequiredProperty requiredProperties[] = {
    {u"--qz-background", &ThemePalette::background},
    {u"--qz-text", &ThemePalette::text},
    {u"--qz-heading", &ThemePalette::heading},
    {u"--qz-link", &ThemePalette::link},
    {u"--qz-code-bg", &ThemePalette::codeBackground},
    {u"--qz-code-text", &ThemePalette::codeText},
    {u"--qz-blockquote", &ThemePalette::blockquote},
    {u"--qz-separator", &ThemePalette::separator},
    {u"--qz-selection-bg", &ThemePalette::selectionBackground},
    {u"--qz-toolbar-bg", &ThemePalette::toolbarBackground},
    {u"--qz-sidebar-bg", &ThemePalette::sidebarBackground},
    {u"--qz-minimap-bg", &ThemePalette::minimapBackground},
    {u"--qz-line-number-color", &ThemePalette::lineNumberColor},
    {u"--qz-syntax-keyword", &ThemePalette::syntaxKeyword},
    {u"--qz-syntax-string", &ThemePalette::syntaxString},
    {u"--qz-syntax-comment", &ThemePalette::syntaxComment},
    {u"--qz-syntax-function", &ThemePalette::syntaxFunction},
    {u"--qz-syntax-type", &ThemePalette::syntaxType},
    {u"--qz-syntax-number", &ThemePalette::syntaxNumber},
};

// Whether the text holds anything but white space and line breaks.
bool hasContent(const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const char32_t scalar = Unicode::firstScalar(QStringView(text).mid(i));
        if (!Unicode::isWhitespace(scalar))
            return true;
        // A scalar above U+FFFF takes two UTF-16 units; a step of one would land inside the
        // surrogate pair.
        i += QChar::requiresSurrogates(scalar) ? 2 : 1;
    }
    return false;
}

// Keeps an absent key apart from a key with an empty value, which QHash::value() alone would not.
std::optional<QString> lookUp(const QHash<QString, QString>& map, const QString& key)
{
    const auto found = map.constFind(key);
    return found == map.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

} // namespace

QString ParseError::description() const
{
    switch (kind) {
    case Kind::unreadable: return QStringLiteral("The theme file could not be read: ") + detail;
    case Kind::empty: return QStringLiteral("The theme file is empty.");
    case Kind::noRootBlock: return QStringLiteral("The theme file has no `:root { \u2026 }` block.");
    }
    return {};
}

ParseResult parse(const QString& text, const QString& id, const std::optional<QUrl>& sourceURL)
{
    if (!hasContent(text))
        return ParseError::empty();
    const QHash<QString, QString> metadata = parseMetadata(text);
    // A plain search: ":root" anywhere in the text passes, whether or not a block follows it.
    if (!text.contains(QStringLiteral(":root")))
        return ParseError::noRootBlock();
    const QHash<QString, QString> properties = parseCustomProperties(text);

    // The names are gathered before refusing, so one error lists them together.
    QStringList missing;
    for (const RequiredProperty& property : requiredProperties) {
        const QString name = QString::fromUtf16(property.name);
        if (!properties.contains(name))
            missing.append(name);
    }
    if (!missing.isEmpty())
        return ParseError::unreadable(QStringLiteral("missing ") + missing.join(QStringLiteral(", ")));

    Theme theme;
    for (const RequiredProperty& property : requiredProperties) {
        // The call must be qualified, since the variable being declared already hides the
        // function's name in its own initialiser.
        if (const std::optional<Color> color = ThemeParser::color(properties.value(QString::fromUtf16(property.name))))
            theme.palette.*property.field = *color;
    }

    const QString appearance = metadata.value(QStringLiteral("Appearance"), QStringLiteral("dark")).toLower();
    // Letter case is ignored, and a value other than "light", even a misspelt one, means dark.
    theme.appearance = appearance == QStringLiteral("light") ? Theme::Appearance::light : Theme::Appearance::dark;
    theme.palette.isDark = theme.appearance == Theme::Appearance::dark;

    const std::optional<QString> name = lookUp(metadata, QStringLiteral("Theme"));
    const QString trimmedName = name ? Unicode::trimmedHorizontalWhitespace(*name).toString() : QString();
    // A name that is blank or only repeats the appearance gives way to the id: "Dark" in a dark
    // theme with the id "night-owl" becomes "Night Owl", while "Light" in that theme is kept. The
    // appearance must therefore be set before this.
    theme.name = trimmedName.isEmpty() || trimmedName.toLower() == Theme::appearanceText(theme.appearance)
        ? humanize(id)
        : trimmedName;
    theme.author = metadata.value(QStringLiteral("Author"), QStringLiteral("Unknown"));
    theme.version = metadata.value(QStringLiteral("Version"), QStringLiteral("1.0"));
    theme.pairID = lookUp(metadata, QStringLiteral("Pair"));
    theme.id = id;
    theme.sourceURL = sourceURL;
    return theme;
}

QString humanize(const QString& id)
{
    // Pieces are whole characters (grapheme clusters): a separator carrying a
    // combining mark is part of a word, not a separator.
    QStringList words;
    QString word;
    bool atWordStart = true;
    for (const TextRange& character : Unicode::graphemeClusters(id)) {
        const QStringView piece = QStringView(id).mid(character.location, character.length);
        if (piece == u"-" || piece == u"_" || piece == u" ") {
            // A separator at the start or right after another adds no empty word, so "a--b" gives
            // "A B".
            if (!word.isEmpty())
                words.append(word);
            word.clear();
            atWordStart = true;
            continue;
        }
        // Upper-casing may give more than one character ("ß" gives "SS").
        word += atWordStart ? piece.toString().toUpper() : piece.toString();
        atWordStart = false;
    }
    // The last piece has no separator after it to add it to the list.
    if (!word.isEmpty())
        words.append(word);
    return words.join(u' ');
}

} // namespace ThemeParser

} // namespace BorvaneMarkdown
