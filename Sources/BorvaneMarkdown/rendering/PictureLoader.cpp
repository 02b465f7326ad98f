#include "rendering/PictureLoader.h"

#include "rendering/ScaledImageAttachment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace BorvaneMarkdown {

namespace {

// Larger files are not read as pictures: a document must not make the preview
// load an arbitrarily large file on every render.
constexpr qint64 maximumPictureFileSize = 64 * 1024 * 1024;

// Pictures are held at most 32 bits a pixel.
qint64 bytesFor(QSize size)
{
    return qint64(size.width()) * size.height() * 4;
}

// Qt refuses to decode a picture larger than its allocation limit, 128 MB by
// default, which a 16-bit 5000 x 5000 PNG needs before it is scaled down. The
// render's budget decides instead: one picture may take as much as the whole
// budget while it decodes. The limit is Qt's for the whole process, so it is set
// once, on the main thread, before any render's worker can read pictures.
void decodeUpToTheBudget()
{
    QImageReader::setAllocationLimit(int(PictureLoader::budgetBytes / (1024 * 1024)));
}
Q_COREAPP_STARTUP_FUNCTION(decodeUpToTheBudget)

// The picture `reader` decodes when the timing allows it, at most 32 bits a pixel
// (a screen and a PDF show no more); null when refused or unreadable.
QImage readPicture(QImageReader& reader, const PictureTiming& timing)
{
    if (timing.decodingBegins && !timing.decodingBegins())
        return {};
    QImage image = reader.read();
    if (timing.decodingEnded)
        timing.decodingEnded();
    if (image.depth() > 32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

} // namespace

PictureLoader::PictureLoader(PictureTiming timing)
    : m_timing(std::move(timing))
{
}

std::shared_ptr<const TextAttachment> PictureLoader::attachment(const QString& path)
{
    // Only regular files, opened without waiting: a FIFO or a device would block or
    // never end. What is decoded is the file that was judged.
    std::variant<RegularFileReader::OpenFile, RegularFileReader::Failure> opened
        = RegularFileReader::open(path, maximumPictureFileSize);
    if (!std::holds_alternative<RegularFileReader::OpenFile>(opened))
        return nullptr;
    const QString key = QFileInfo(path).canonicalFilePath();
    if (const auto known = m_byPath.constFind(key); known != m_byPath.cend())
        return *known;
    std::shared_ptr<const TextAttachment> loaded = load(key, std::move(std::get<RegularFileReader::OpenFile>(opened)));
    m_byPath.insert(key, loaded);
    return loaded;
}

std::shared_ptr<const TextAttachment> PictureLoader::load(const QString& path, RegularFileReader::OpenFile file)
{
    // Named, so that the reader takes the name's suffix as the format's hint.
    QFile device(path);
    const int descriptor = file.take();
    if (!device.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return nullptr;
    }
    QImageReader reader(&device);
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
        const QImage image = readPicture(reader, m_timing);
        if (image.isNull())
            return nullptr;
        m_decodedBytes += image.sizeInBytes();
        return ScaledImageAttachment::make(image, natural);
    }
    // A format that does not tell its size before decoding: decoded whole, kept
    // only when it fits what is left of the budget.
    const QImage image = readPicture(reader, m_timing);
    if (image.isNull() || m_decodedBytes + image.sizeInBytes() > budgetBytes)
        return nullptr;
    m_decodedBytes += image.sizeInBytes();
    return ScaledImageAttachment::make(image, image.size());
}

} // namespace BorvaneMarkdown
