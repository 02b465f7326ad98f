#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace BorvaneMarkdown::TextFile {

namespace {

struct ByteOrderMark {
    QByteArray bytes;
    QStringConverter::Encoding encoding;
};

// UTF-32 LE comes before UTF-16 LE: its mark begins with the UTF-16 one.
const ByteOrderMark marks[] = {
    {QByteArray("\xEF\xBB\xBF", 3), QStringConverter::Utf8},
    {QByteArray("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE},
    {QByteArray("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE},
    {QByteArray("\xFF\xFE", 2), QStringConverter::Utf16LE},
    {QByteArray("\xFE\xFF", 2), QStringConverter::Utf16BE},
};

std::optional<QString> strictlyDecoded(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// No control characters but tab, line feed, form feed and carriage return.
bool looksLikeText(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r') || byte == 0x7F)
            return false;
    }
    return true;
}

const ReadError undecodable{QStringLiteral("The file is not text in an encoding Borvane Markdown can read.")};

} // namespace

std::variant<QString, ReadError> decode(const QByteArray& bytes)
{
    for (const ByteOrderMark& mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            if (std::optional<QString> text
                = strictlyDecoded(QByteArrayView(bytes).sliced(mark.bytes.size()), mark.encoding))
                return *text;
            return undecodable;
        }
    }
    if (std::optional<QString> text = strictlyDecoded(bytes, QStringConverter::Utf8))
        return *text;
    // Older files are often in a legacy 8-bit encoding (Qt takes the locale's to be
    // UTF-8). Latin-1 decodes any byte, so only bytes that look like text are taken
    // that way, and a binary file stays an error.
    if (looksLikeText(bytes))
        return QString::fromLatin1(bytes);
    return undecodable;
}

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
    return Contents{normalised, style};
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
    std::variant<QString, ReadError> decoded = decode(bytes);
    if (const ReadError* error = std::get_if<ReadError>(&decoded))
        return *error;
    return normalisedLineEndings(std::get<QString>(decoded));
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

std::optional<WriteError> write(const QString& path, const QString& text, LineEnding lineEnding)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.exists())
        return WriteError{QStringLiteral("The folder it belongs in does not exist.")};
    if (!folder.isDir())
        return WriteError{QStringLiteral("The place it belongs in is not a folder.")};
    if (info.isDir())
        return WriteError{QStringLiteral("A folder of that name is in the way.")};

    QSaveFile file(path);
    // Never fall back to writing the file in place: a failure half-way would leave
    // it cut short.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return WriteError{QStringLiteral("The file could not be written there (%1).").arg(file.errorString())};
    const QByteArray bytes = withLineEndings(text, lineEnding).toUtf8();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return WriteError{QStringLiteral("The file could not be written completely (%1).").arg(reason)};
    }
    // The rename into place is where a full disk or a vanished folder shows.
    if (!file.commit())
        return WriteError{QStringLiteral("The file could not be written completely (%1).").arg(file.errorString())};
    return std::nullopt;
}

} // namespace BorvaneMarkdown::TextFile
