#pragma once

#include "platform/Color.h"
#include "rendering/ThemePalette.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

namespace BorvaneMarkdown {

// A named palette with a light or dark appearance, read from a ".ravindel-theme"
// file. Cheap to copy; compares field by field.
struct Theme {
    enum class Appearance { light, dark };

    QString id;      // the file name without its extension, never read from the file
    QString name;    // display name
    QString author;
    QString version;
    Appearance appearance = Appearance::dark;
    std::optional<QString> pairID; // the counterpart theme of the other appearance
    ThemePalette palette;
    std::optional<QUrl> sourceURL; // the file it was read from; absent for the fallback theme

    // "light" or "dark".
    static QString appearanceText(Appearance appearance);

    friend bool operator==(const Theme&, const Theme&) = default;
};

namespace ThemeParser {

// Why a theme file was refused. Each kind has one user-facing sentence.
struct ParseError {
    enum class Kind {
        unreadable,  // with a detail: the missing properties, or why an import was refused
        empty,       // nothing but white space and line breaks
        noRootBlock, // no ":root" anywhere in the text
    };

    Kind kind;
    QString detail; // only for unreadable

    static ParseError unreadable(const QString& detail) { return {Kind::unreadable, detail}; }
    static ParseError empty() { return {Kind::empty, {}}; }
    static ParseError noRootBlock() { return {Kind::noRootBlock, {}}; }

    // "The theme file could not be read: " + detail, "The theme file is empty." or
    // "The theme file has no `:root { … }` block."
    QString description() const;

    friend bool operator==(const ParseError&, const ParseError&) = default;
};

// A parsed theme, or the reason the text is not one.
using ParseResult = std::variant<Theme, ParseError>;

// Reads a theme file's text. The id and source URL are the caller's (the file name
// without its extension, and the file). Errors, checked in this order: a text of
// only white space and line breaks is `empty`; a text without ":root" is
// `noRootBlock`; a text lacking any of the nineteen colour properties is
// `unreadable` with "missing " and the absent names in palette order. A property
// whose value is not a colour keeps the default palette's colour. Linear in the
// text's length; keeps no state.
ParseResult parse(const QString& text, const QString& id, const std::optional<QUrl>& sourceURL);

// A display name made from an id: split at "-", "_" and spaces, each piece's first
// character upper-cased, joined with single spaces ("night-owl_v2" gives
// "Night Owl V2"). An id of only separators gives the empty text.
QString humanize(const QString& id);

// Reads a colour written as hexadecimal text: optional horizontal white space
// around it (never a line break), one optional "#", then exactly 3, 6 or 8
// hexadecimal digits (RGB with each digit doubled, RRGGBB, or RRGGBBAA with alpha
// last). Absent for an absent text and for anything else. Digits are counted as
// characters; a full-width digit passes the digit test but reads as 0.
std::optional<Color> color(const std::optional<QString>& text);

} // namespace ThemeParser

} // namespace BorvaneMarkdown
