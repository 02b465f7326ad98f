#pragma once

#include "platform/TextRange.h"

#include <vector>

class QTextDocument;

namespace BorvaneMarkdown {

// One laid-out line of a document: the document positions it holds and the
// vertical extent its glyphs use.
struct LineBox {
    TextRange glyphs; // its characters, the block break after a block's last line included
    double top = 0; // top of the line, from the top of the text
    double bottom = 0;

    friend bool operator==(const LineBox&, const LineBox&) = default;
};

// Vertical positions in a laid-out QTextDocument, all measured the same way: from
// the top of the text, y growing downwards, the document margin (the root frame's
// top margin, border and padding: a text view's inset) excluded. Each function
// forces the layout it needs; Qt keeps it, so later calls are cheap. The document
// is laid out at its current text width, on its current paint device.
namespace DocumentGeometry {

// Where the text starts below the document's top edge: the root frame's top margin,
// border and padding.
double textTop(const QTextDocument& document);

// The width Qt lays the document's lines out at: its text width less the root
// frame's left and right margins, border and padding (a text view's inset), each
// rounded to whole pixels as Qt's layout rounds them. -1 when the document has no
// text width, so that its lines are not wrapped.
double lineWidth(const QTextDocument& document);

// The number of characters of the text (block breaks included, the document's own
// final block end not).
qsizetype textLength(const QTextDocument& document);

// The top of the line that holds the character at `position`, clamped into the
// text (0 ... textLength - 1): the line's own top, not the paragraph spacing above
// it. 0 for an empty document. Lays the document out up to that block.
double lineTop(QTextDocument& document, qsizetype position);

// The height of the laid-out text: from its top to the bottom of its last line
// (the last paragraph's spacing after not included). 0 for an empty document.
double usedHeight(QTextDocument& document);

// Every line in layout order. An empty document gives its one empty line. Lays out
// the whole document.
std::vector<LineBox> lines(QTextDocument& document);

} // namespace DocumentGeometry

} // namespace BorvaneMarkdown
