#pragma once

#include "platform/PlainTextLines.h"
#include "platform/TextRange.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>

#include <memory>

class QMimeData;
class QTextDocument;

namespace BorvaneMarkdown {

// The height a text view's document would take after an insertion from mime data
// (a paste, a drop), estimated before Qt makes it, with no copy of the document:
// the height of the blocks the insertion keeps, plus that of the text it inserts.
// Qt lays the text out inside its insertion, so this is what decides whether the
// insertion may be made (LayoutHeightLimit::maximumHeight) and in what font.
//
// Cost: plain text (what the source view takes) is read in one pass into line
// lengths (PlainTextLines), with no document or fragment made of it; Markdown and
// HTML are made into Qt's own fragment of them once, as Qt's insertion makes it
// again. In the font and at the width the document is laid out in, the kept
// blocks' height is read from Qt's layout of it; in any other font or at another
// width they are estimated afresh, a walk of the document's blocks per font asked.
//
// Bound: every kept block and every inserted line is counted, the two blocks at the
// ends of the replaced range whole, though the range takes part of them and the
// inserted text's first and last lines join them. Against the estimate of the
// document the insertion makes (the model of LayoutHeightLimit::estimatedHeight),
// that is over by the parts of those blocks the range takes and a line or two, or,
// where a joined line ends up in a taller font or line height than it was counted
// in, under by a line or two; for plain text, lines that U+2028 starts count apart,
// never lower.
// Against Qt's own layout it under-estimates where that model does, in the
// inserted text: lines that wrap, of characters wider than the font's average (CJK,
// emoji, tabs) or with words that waste the ends of lines, and lines in a fallback
// font taller than the document's; the kept blocks, as laid out, are Qt's own
// figures. maximumHeight leaves 16 % below Qt's break for all that.
class InsertionHeight {
public:
    // For inserting `source` into `document` in place of `replaced` (empty: at its
    // location), the result laid out `width` wide. `source` is read as Qt's
    // insertion reads it: its Markdown when that is its first format, its HTML when
    // `acceptsRichText`, else its plain text, which takes `insertionFormat` (the
    // caret's character format). `document` must stay unedited while this is used.
    InsertionHeight(QTextDocument& document, TextRange replaced, const QMimeData& source, bool acceptsRichText,
        const QTextCharFormat& insertionFormat, double width);
    ~InsertionHeight();

    // Whether there is nothing to insert; Qt then changes nothing, the range stays.
    bool insertsNothing() const { return m_insertsNothing; }

    // The estimated height of the document after the insertion, at the width given,
    // with `font` for text without a font of its own. In the font and at the width
    // the document is laid out in, finishes its layout, which Qt has mostly made.
    double estimatedHeight(const QFont& font) const;

private:
    double keptHeight(const QFont& font) const;
    double insertedHeight(const QFont& font) const;

    QTextDocument& m_document;
    // The blocks the insertion removes whole: from the one after the range's first
    // block up to, not including, its last; the same block when there are none.
    QTextBlock m_firstReplaced;
    QTextBlock m_endReplaced;
    QTextCharFormat m_insertionFormat;
    double m_width = 0;
    PlainTextLines m_plainText;
    std::unique_ptr<QTextDocument> m_richText; // the inserted text, when it is not plain
    bool m_insertsNothing = true;
};

} // namespace BorvaneMarkdown
