#include "rendering/PictureLoader.h"

#include "rendering/ScaledImageAttachment.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

namespace {

// Larger files are not read as pictures: a document must not make the preview
// load an arbitrarily large file on every render.
constexpr qint64 maximumPictureFileSize = 64 * 1024 * 1024;

// Decoded pictures are 32-bit pixels.
qint64 bytesFor(QSize size)
{
    return qint64(size.width()) * size.height() * 4;
}

} // namespace

std::shared_ptr<const TextAttachment> PictureLoader::attachment(const QString& path)
{
    // Only regular files: a FIFO or a device would block or never end.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maximumPictureFileSize)
        return nullptr;
    const QString key = info.canonicalFilePath();
    if (const auto known = m_byPath.constFind(key); known != m_byPath.cend())
        return *known;
    std::shared_ptr<const TextAttachment> loaded = load(key);
    m_byPath.insert(key, loaded);
    return loaded;
}

std::shared_ptr<const TextAttachment> PictureLoader::load(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && !stored.isEmpty()) {
        // The size as shown: a rotation recorded in the file swaps the sides.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize natural = turned ? stored.transposed() : stored;
        const double scale = std::min(1.0, double(maximumDecodedWidth) / natural.width());
        const QSize decoded(std::max(1, int(std::lround(stored.width() * scale))),
            std::max(1, int(std::lround(stored.height() * scale))));
        if (m_decodedBytes + bytesFor(decoded) > budgetBytes)
            return nullptr;
        if (decoded != stored)
            reader.setScaledSize(decoded);
        const QImage image = reader.read();
        if (image.isNull())
            return nullptr;
        m_decodedBytes += image.sizeInBytes();
        return ScaledImageAttachment::make(image, natural);
    }
    // A format that does not tell its size before decoding: decoded whole, kept
    // only when it fits what is left of the budget.
    const QImage image = reader.read();
    if (image.isNull() || m_decodedBytes + image.sizeInBytes() > budgetBytes)
        return nullptr;
    m_decodedBytes += image.sizeInBytes();
    return ScaledImageAttachment::make(image, image.size());
}

} // namespace BorvaneMarkdown
