#pragma once

#include "platform/AttributedString.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

#include <memory>

namespace BorvaneMarkdown::TextDocumentConverter {

// The object type of inline pictures in converted documents; their format carries
// the image (imageProperty) and the size in points (sizeProperty).
inline constexpr int attachmentObjectType = QTextFormat::UserObject + 1;
inline constexpr int imageProperty = QTextFormat::UserProperty + 1;
inline constexpr int sizeProperty = QTextFormat::UserProperty + 2;
inline constexpr int scalesProperty = QTextFormat::UserProperty + 3;
inline constexpr int naturalSizeProperty = QTextFormat::UserProperty + 4;

// Builds a new, detached document from styled text with every position kept: each
// LF, CR and U+2029 becomes one block break (a CR LF pair two), every other
// character stays one character, and each U+FFFC that carries an attachment becomes
// an inline object drawn by a handler the document owns. Fill the document before
// it is shown: filling one that is already laid out is many times slower.
std::unique_ptr<QTextDocument> toTextDocument(const AttributedString& text);

// The character format of a run's attributes (the attachment aside).
QTextCharFormat charFormat(const TextAttributes& attributes);

// The block format of a paragraph style. Qt holds one line-height rule per block:
// a line-height multiple wins over extra line spacing when both are set. Tab stops,
// measured from the text's leading edge, become positions from the first line's start.
QTextBlockFormat blockFormat(const ParagraphStyle& style);

// The size an attachment is drawn at on a line `lineWidth` points wide: a picture
// that scales to the line width gets its natural size (naturalSize, else the
// image's) times min(lineWidth / its
// width, 1) when both widths are positive; otherwise the attachment's own size.
QSizeF attachmentSize(const TextAttachment& attachment, double lineWidth);

// Makes `document` draw attachment objects (idempotent).
void registerAttachmentHandler(QTextDocument* document);

} // namespace BorvaneMarkdown::TextDocumentConverter
