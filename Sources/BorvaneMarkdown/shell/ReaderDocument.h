#pragma once

#include "platform/TextRange.h"

#include <QString>

namespace BorvaneMarkdown::ReaderDocument {

// Line arithmetic on a document's source text, in UTF-16 units. Two line rules
// meet here on purpose: the count follows the line-ending styles a file can have,
// the range follows the desktop text system's line ranges.

// The number of lines: CR, LF and a CR LF pair each end one line, and a line
// break at the very end starts one more, empty, line. The empty text has none.
qsizetype lineCount(const QString& text);

// The range of the 1-based source line `line`, its line break included. Lines end
// at LF, CR, a CR LF pair, U+2028, U+2029 and U+0085. A line number below 2 gives
// the first line; a line past the end gives the empty range at the text's end.
// Linear in the position of the line.
TextRange rangeOfSourceLine(qsizetype line, const QString& text);

} // namespace BorvaneMarkdown::ReaderDocument
