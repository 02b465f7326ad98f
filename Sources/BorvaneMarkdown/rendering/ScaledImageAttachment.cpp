/*
 * Builds the shared attachment for an inline picture, capping its stored width and keeping its
 * proportions.
 */
#include "rendering/ScaledImageAttachment.h"

#include <algorithm>

namespace BorvaneMarkdown::ScaledImageAttachment {

std::shared_ptr<const TextAttachment> make(const QImage& image, QSizeF natural)
{
    auto attachment = std::make_shared<TextAttachment>();
    attachment->image = image;
    attachment->naturalSize = natural;
    const double width = std::min(natural.width(), maximumStoredWidth);
    // A 1280 x 800 picture is stored as 640 x 400; a natural width of 0 gives height 0, not a
    // division by zero.
    const double height = natural.width() > 0 ? natural.height() * width / natural.width() : 0;
    attachment->size = QSizeF(width, height);
    attachment->scalesToLineWidth = true;
    return attachment;
}

} // namespace BorvaneMarkdown::ScaledImageAttachment
