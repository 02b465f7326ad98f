#include "rendering/ScaledImageAttachment.h"

#include <algorithm>

namespace BorvaneMarkdown::ScaledImageAttachment {

std::shared_ptr<const TextAttachment> make(const QImage& image)
{
    auto attachment = std::make_shared<TextAttachment>();
    attachment->image = image;
    const double width = std::min<double>(image.width(), maximumStoredWidth);
    const double height = image.width() > 0 ? image.height() * width / image.width() : 0;
    attachment->size = QSizeF(width, height);
    attachment->scalesToLineWidth = true;
    return attachment;
}

} // namespace BorvaneMarkdown::ScaledImageAttachment
