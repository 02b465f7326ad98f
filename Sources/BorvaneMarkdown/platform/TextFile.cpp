#include "platform/TextFile.h"

#include "platform/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>

namespace BorvaneMarkdown::TextFile {

Contents normalisedLineEndings(const QString& text)
{
    qsizetype lf = 0;
    qsizetype crlf = 0;
    qsizetype cr = 0;
    QString normalised;
    normalised.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
            normalised.append(u'\n');
        } else {
            if (c == u'\n')
                ++lf;
            normalised.append(c);
        }
    }
    LineEnding style = LineEnding::lf;
    if (crlf > lf && crlf >= cr)
        style = LineEnding::crlf;
    else if (cr > lf && cr > crlf)
        style = LineEnding::cr;
    Contents contents;
    contents.text = std::move(normalised);
    contents.lineEnding = style;
    return contents;
}

std::variant<Contents, ReadError> read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return ReadError{QStringLiteral("The file does not exist.")};
    if (!info.isFile())
        return ReadError{QStringLiteral("It is not a regular file.")};
    if (info.size() > maximumSize)
        return ReadError{QStringLiteral("The file is too large to open (more than 256 MB).")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadError{file.errorString()};
    // Read one byte past the limit, in case the file grew since it was measured.
    const QByteArray bytes = file.read(maximumSize + 1);
    if (file.error() != QFileDevice::NoError)
        return ReadError{file.errorString()};
    if (bytes.size() > maximumSize)
        return ReadError{QStringLiteral("The file is too large to open (more than 256 MB).")};
    std::variant<Decoded, ReadError> decoded = decode(bytes);
    if (const ReadError* error = std::get_if<ReadError>(&decoded))
        return *error;
    const auto& [text, encoding, hasReplacedBytes] = std::get<Decoded>(decoded);
    Contents contents = normalisedLineEndings(text);
    contents.encoding = encoding;
    contents.hasReplacedBytes = hasReplacedBytes;
    // Of the open file: the bytes read are the ones it held then.
    contents.stamp = stampOf(file.handle(), bytes);
    return contents;
}

QString withLineEndings(const QString& text, LineEnding lineEnding)
{
    switch (lineEnding) {
    case LineEnding::lf:
        return text;
    case LineEnding::crlf: {
        QString result = text;
        return result.replace(u'\n', QStringLiteral("\r\n"));
    }
    case LineEnding::cr: {
        QString result = text;
        return result.replace(u'\n', u'\r');
    }
    }
    return text;
}

QByteArray fileBytes(const QString& text, LineEnding lineEnding, ByteOrderMark mark)
{
    QByteArray bytes = mark == ByteOrderMark::utf8 ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    return bytes + withLineEndings(text, lineEnding).toUtf8();
}

std::optional<WriteError> write(const QString& path, const QString& text, LineEnding lineEnding, ByteOrderMark mark)
{
    return writeBytes(path, fileBytes(text, lineEnding, mark));
}

std::optional<WriteError> writeBytes(const QString& path, const QByteArray& bytes, std::optional<FileStamp>* written)
{
    if (const std::optional<SafeFileWriter::Failure> failure = SafeFileWriter::write(path, bytes, written))
        return WriteError{failure->description, failure->kind == SafeFileWriter::Failure::Kind::fileAppeared};
    return std::nullopt;
}

} // namespace BorvaneMarkdown::TextFile
