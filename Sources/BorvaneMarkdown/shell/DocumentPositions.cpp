/*
 * Turns character positions into vertical extents using Qt's text layout, and carries y values
 * between source and preview through the scroll map. Line and range lookups share one helper that
 * works in document coordinates; lineTop then subtracts the text's top, while rangeRect keeps it.
 * The two conversions only do arithmetic around the map, so callers supply both text tops.
 */
#include "shell/DocumentPositions.h"

#include "platform/DocumentGeometry.h"
#include "shell/SourcePreviewMap.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

namespace BorvaneMarkdown::DocumentPositions {

namespace {

// The laid-out line holding `position` (clamped into 0 ... textLength), in document
// coordinates: its top and bottom.
std::pair<double, double> lineExtent(QTextDocument& document, qsizetype position)
{
    const qsizetype length = DocumentGeometry::textLength(document);
    position = std::clamp<qsizetype>(position, 0, length);
    const QTextBlock block = document.findBlock(static_cast<int>(position));
    if (!block.isValid())
        return {DocumentGeometry::textTop(document), DocumentGeometry::textTop(document)};
    // Asking for the block's rectangle lays the document out up to that block.
    const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
    // The block's layout counts from its own start: position 57 in a block starting at 50 is
    // looked up as 7. A block not yet laid out has no lines, so the rectangle must be requested
    // first.
    const QTextLine line = block.layout()->lineForTextPosition(static_cast<int>(position - block.position()));
    if (!line.isValid())
        return {blockRect.top(), blockRect.bottom()};
    return {blockRect.top() + line.y(), blockRect.top() + line.y() + line.height()};
}

} // namespace

QRectF visibleRect(const QTextEdit& view)
{
    const QSize size = view.viewport()->size();
    return QRectF(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value(), size.width(), size.height());
}

double documentHeight(const QTextEdit& view)
{
    return view.document()->documentLayout()->documentSize().height();
}

double lineTop(QTextDocument& document, qsizetype position)
{
    if (DocumentGeometry::textLength(document) == 0)
        return 0;
    return lineExtent(document, position).first - DocumentGeometry::textTop(document);
}

QRectF rangeRect(QTextDocument& document, TextRange range)
{
    // The last character is inclusive: location 10 with length 5 ends at 14, since 15 may already
    // lie on the next line. An empty range uses its location alone.
    const qsizetype last = range.length > 0 ? range.location + range.length - 1 : range.location;
    const double top = lineExtent(document, range.location).first;
    const double bottom = std::max(top, lineExtent(document, last).second);
    return QRectF(0, top, document.textWidth(), bottom - top);
}

double previewDocumentY(const SourcePreviewMap& map, double sourceY, double sourceTextTop, double previewTextTop)
{
    const double text = sourceY - sourceTextTop;
    // Negative offsets bypass the map. With text tops of 28 and 40, a source y of 10 gives -18 and
    // so a preview y of 22.
    return previewTextTop + (text < 0 ? text : map.previewY(text));
}

double sourceDocumentY(const SourcePreviewMap& map, double previewY, double sourceTextTop, double previewTextTop)
{
    const double text = previewY - previewTextTop;
    return sourceTextTop + (text < 0 ? text : map.sourceY(text));
}

} // namespace BorvaneMarkdown::DocumentPositions
