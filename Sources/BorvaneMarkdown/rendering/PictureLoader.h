#pragma once

#include "platform/AttributedString.h"
#include "platform/RegularFileReader.h"
#include "rendering/PictureTiming.h"

#include <QHash>
#include <QString>

#include <memory>

namespace BorvaneMarkdown {

// The local pictures of one render. Each file is decoded once however often the
// document shows it, scaled down as it is read to the largest width it is drawn
// at, and no picture is decoded once the render's budget of decoded bytes is spent:
// a document that shows a huge picture many times, or many huge pictures, cannot
// make a render take gigabytes. Pictures are held at most 32 bits a pixel. Qt may
// decode any one picture up to the size of the whole budget (a process-wide limit,
// set when the application object is made); a picture that needs more, or whose
// kept pixels do not fit what is left of the budget, is not shown.
class PictureLoader {
public:
    explicit PictureLoader(PictureTiming timing = {});

    // Decoded pixels are at most this wide; wider pictures are drawn scaled down to
    // the line width, which on a screen is rarely wider.
    static constexpr int maximumDecodedWidth = 1280;
    // The decoded bytes one render may hold for all its pictures together.
    static constexpr qint64 budgetBytes = 256LL * 1024 * 1024;

    // The attachment of the picture file at `path`, shared by every reference to the
    // same file; null when there is no picture to show (missing, unreadable, not an
    // image, past the budget, or refused by the timing).
    std::shared_ptr<const TextAttachment> attachment(const QString& path);

    qint64 decodedBytes() const { return m_decodedBytes; }

private:
    // Decodes the open `file`, whose name `path` gives the format's hint.
    std::shared_ptr<const TextAttachment> load(const QString& path, RegularFileReader::OpenFile file);

    PictureTiming m_timing;
    QHash<QString, std::shared_ptr<const TextAttachment>> m_byPath;
    qint64 m_decodedBytes = 0;
};

} // namespace BorvaneMarkdown
