#pragma once

#include "platform/TextRange.h"

#include <QRectF>

class QTextDocument;
class QTextEdit;

namespace BorvaneMarkdown {

class SourcePreviewMap;

// Vertical positions of the document text views in one convention: document
// coordinates, y from the top of the view's document with the text inset included,
// which is what a scroll offset and a visible rectangle are. The scroll map works in
// text coordinates (the inset excluded); the conversions below add and remove each
// view's inset around it.
namespace DocumentPositions {

// The part of the document the view shows now.
QRectF visibleRect(const QTextEdit& view);

// The whole laid-out height of the view's document, insets included (completes the
// layout).
double documentHeight(const QTextEdit& view);

// The top of the line holding `position` in text coordinates, like
// DocumentGeometry::lineTop, except that the position just past the text counts as
// the last line's: after a final line break that is the last, empty line.
double lineTop(QTextDocument& document, qsizetype position);

// The document-coordinate extent from the top of the line holding the range's first
// character to the bottom of the line holding its last one.
QRectF rangeRect(QTextDocument& document, TextRange range);

// The preview position (document coordinates) of a source position (document
// coordinates) through the map. A position above the source's text, in its inset,
// keeps its distance from the text's top.
double previewDocumentY(const SourcePreviewMap& map, double sourceY, double sourceTextTop, double previewTextTop);
// The mirror image.
double sourceDocumentY(const SourcePreviewMap& map, double previewY, double sourceTextTop, double previewTextTop);

} // namespace DocumentPositions

} // namespace BorvaneMarkdown
