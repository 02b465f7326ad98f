#pragma once

#include <QRectF>
#include <QString>
#include <QStringView>

#include <vector>

class QTextEdit;

namespace BorvaneMarkdown {

// What a source line looks like to the minimap, by its first characters.
enum class MinimapLineKind { heading, code, link, quote, text };

// One row of the minimap: one source line of the document.
struct MinimapLine {
    MinimapLineKind kind = MinimapLineKind::text;
    // The line's content length over the longest content length of the document, 0...1.
    double fraction = 0;
    // The line's indentation over the deepest indentation of the document, 0...1.
    double indent = 0;
    // The 0-based index of the source line.
    qsizetype sourceLine = 0;
    // The union of the laid-out rectangles of the line's fragments, in document
    // coordinates (y grows downward); the null rectangle when nothing was laid out.
    QRectF rect;

    friend bool operator==(const MinimapLine&, const MinimapLine&) = default;
};

// The 0-based source lines a visible rectangle covers, first <= last.
struct MinimapLineRange {
    qsizetype first = 0;
    qsizetype last = 0;

    friend bool operator==(const MinimapLineRange&, const MinimapLineRange&) = default;
};

// The minimap's model of a Markdown source: one row per source line, that is per
// piece between two line feeds (a CR before the LF stays with its line; a trailing
// LF makes a last, empty line). Everything but lines() is pure.
namespace MinimapModel {

// One classified source line. Lengths count characters (grapheme clusters).
struct Classification {
    MinimapLineKind kind = MinimapLineKind::text;
    // Characters after the indentation, with horizontal white space trimmed at both
    // ends and a final CR left out.
    qsizetype contentLength = 0;
    // Leading spaces and tabs, one each (tabs are not expanded).
    qsizetype indent = 0;

    friend bool operator==(const Classification&, const Classification&) = default;
};

// One entry per source line, in order; an empty text gives one empty line. A line
// that begins (after horizontal white space) with ``` or ~~~ is a fence and code,
// opening a fence or closing the open one of the same marker; lines inside an open
// fence are code; otherwise "#" starts a heading, ">" a quote, and "](" or "[["
// anywhere makes a link. One pass; O(length).
std::vector<Classification> classify(QStringView text);

// The rows of the text view's current text and layout: its document's text (block
// breaks read as line feeds), classified, with each line's laid-out rectangle. The
// document's layout is completed first, at the width it has; a document that was
// never laid out (a text view never shown or resized) gives null rectangles. A null
// view or an empty text gives no rows. One binary search per laid-out line.
std::vector<MinimapLine> lines(const QTextEdit* textView);

// The UTF-16 offset at which each source line starts: [0], then one past every LF.
std::vector<qsizetype> lineOffsets(QStringView text);

// The 0-based line whose start is the last one at or below `offset` (the last line
// for an offset past the end); -1 for a negative offset or an empty list.
qsizetype lineIndex(qsizetype offset, const std::vector<qsizetype>& offsets);

// The source lines the visible rectangle (document coordinates) covers. When some
// row has a laid-out rectangle, by the rows' rectangles (rows without height are
// skipped); otherwise in proportion to `documentHeight` (the whole document when it
// is not above 0). No rows give (0, 0). A proportion that is not a number counts
// as the top.
MinimapLineRange lineRange(const QRectF& visible, const std::vector<MinimapLine>& lines, double documentHeight);

} // namespace MinimapModel

} // namespace BorvaneMarkdown
