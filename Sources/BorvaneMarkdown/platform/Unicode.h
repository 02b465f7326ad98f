#pragma once

#include "platform/TextRange.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace BorvaneMarkdown::Unicode {

// Character facts from one source, ICU, so every component agrees on what a
// character is. "Character" below means an extended grapheme cluster; ranges are
// UTF-16 code units of the text handed in.

// The extended grapheme clusters of `text`, in order, covering it without gaps.
// A CR LF pair is one cluster. O(n).
std::vector<TextRange> graphemeClusters(QStringView text);

// Spaces, tabs and the other characters of the space-separator class (Zs). Line
// breaks are not horizontal white space.
bool isHorizontalWhitespace(char32_t scalar);
// `text` without horizontal white space at either end.
QStringView trimmedHorizontalWhitespace(QStringView text);

// A character made of one scalar that is an ASCII hexadecimal digit or the
// full-width form of one (U+FF10-FF19, U+FF21-FF26, U+FF41-FF46).
bool isHexDigitCharacter(QStringView character);

// The first scalar of a text (0 for an empty one); a lone surrogate is itself.
char32_t firstScalar(QStringView text);

// ICU's binary and enumerated properties.
bool isAlphabetic(char32_t scalar);  // Alphabetic
bool isNumeric(char32_t scalar);     // Numeric_Type other than None
bool isWhitespace(char32_t scalar);  // White_Space (includes line breaks)

// General categories L (letters), M (marks) or N (numbers).
bool isLetterMarkOrNumber(char32_t scalar);

// A line break character: LF, VT, FF, CR, NEL, U+2028 or U+2029.
bool isNewline(char32_t scalar);

// `text` without White_Space characters (line breaks included) at either end.
QStringView trimmedWhitespace(QStringView text);
// `text` without line break characters (isNewline) at either end.
QStringView trimmedNewlines(QStringView text);

// Full Unicode lower-casing (root locale), which may change the length.
QString lowercased(QStringView text);

// Whether the two texts are canonically equivalent (equal after NFC
// normalisation), as the self-test and the fuzzy matcher compare strings.
bool canonicallyEquivalent(QStringView a, QStringView b);

} // namespace BorvaneMarkdown::Unicode
