#pragma once

#include "platform/AttributedString.h"

#include <QImage>
#include <QSizeF>

#include <memory>

namespace BorvaneMarkdown::ScaledImageAttachment {

// Pictures wider than this are stored at this width (the size used where no line
// width is known).
inline constexpr double maximumStoredWidth = 640;

// An inline picture of natural size `natural` (its image may be decoded smaller):
// stored at that size, at most maximumStoredWidth wide, and drawn scaled down to
// the line width when it does not fit, never enlarged
// (TextDocumentConverter::attachmentSize).
std::shared_ptr<const TextAttachment> make(const QImage& image, QSizeF natural);

} // namespace BorvaneMarkdown::ScaledImageAttachment
