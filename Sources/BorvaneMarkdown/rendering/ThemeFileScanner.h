#pragma once

#include <QHash>
#include <QString>

namespace BorvaneMarkdown::ThemeParser {

// The two scanners behind parse(), kept apart so tests can hold them to the exact
// matching rules. Both are hand-written single passes: linear in the text's length
// whatever it holds (an unterminated comment, runs of white space or hyphens).
// "White space" is the Unicode White_Space property, line breaks included.

// Metadata comments: every leftmost, non-overlapping match of
//   /\*\s*([A-Za-z][A-Za-z ]*?)\s*:\s*([^*]*?)\s*\*/
// Key and value are trimmed of horizontal white space; a key whose lower-case form
// ends in " theme" is stored as "Theme". A later key replaces an earlier one.
QHash<QString, QString> parseMetadata(const QString& text);

// Custom properties: every leftmost, non-overlapping match of
//   (--[A-Za-z0-9\-]+)\s*:\s*([^;]+);
// The name is kept as matched, the value trimmed of horizontal white space (a line
// break before the ";" stays). A later name replaces an earlier one.
QHash<QString, QString> parseCustomProperties(const QString& text);

} // namespace BorvaneMarkdown::ThemeParser
