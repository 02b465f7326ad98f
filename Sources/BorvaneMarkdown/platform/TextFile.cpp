/*
 * Turns a file's bytes into LF-only text and such text back into bytes. Reading passes through the
 * file reader, decode() and then line-end normalisation, and the first failure ends it as a
 * ReadError. Writing runs the other way, and always yields UTF-8 whatever encoding was read. The
 * line-end style is the only trace kept of the original breaks, so a file with mixed ends is
 * written back with one style throughout.
 */
#include "platform/TextFile.h"

#include "platform/SafeFileWriter.h"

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
            // A CR that is the last character has no LF to pair with and counts as a lone CR.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++crlf;
                // Steps over the pair's LF, which would otherwise be counted again and appended as
                // a second line break.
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
    // CR LF wins a tie with CR, but neither wins one with LF: counts of lf 1, crlf 2, cr 2 give
    // crlf, while lf 2, crlf 2, cr 0 stay lf.
    if (crlf > lf && crlf >= cr)
        style = LineEnding::crlf;
    else if (cr > lf && cr > crlf)
        style = LineEnding::cr;
    Contents contents;
    contents.text = std::move(normalised);
    contents.lineEnding = style;
    return contents;
}

namespace {

ReadError readError(const RegularFileReader::Failure& failure)
{
    switch (failure.kind) {
    case RegularFileReader::Failure::Kind::missing:
        return ReadError{QStringLiteral("The file does not exist.")};
    case RegularFileReader::Failure::Kind::notRegular:
        return ReadError{QStringLiteral("It is not a regular file.")};
    case RegularFileReader::Failure::Kind::tooLarge:
        return ReadError{QStringLiteral("The file is too large to open (more than 256 MB).")};
    case RegularFileReader::Failure::Kind::unreadable:
        break;
    }
    return ReadError{failure.reason};
}

} // namespace

std::variant<Contents, ReadError> read(const QString& path)
{
    const std::variant<RegularFileReader::Contents, RegularFileReader::Failure> read
        = RegularFileReader::read(path, maximumSize);
    if (const auto* failure = std::get_if<RegularFileReader::Failure>(&read))
        return readError(*failure);
    const RegularFileReader::Contents& file = std::get<RegularFileReader::Contents>(read);
    std::variant<Decoded, ReadError> decoded = decode(file.bytes);
    if (const ReadError* error = std::get_if<ReadError>(&decoded))
        return *error;
    const auto& [text, encoding, hasReplacedBytes] = std::get<Decoded>(decoded);
    Contents contents = normalisedLineEndings(text);
    // The normaliser sees only text, so these fields still hold their defaults until set here.
    contents.encoding = encoding;
    contents.hasReplacedBytes = hasReplacedBytes;
    contents.stamp = stampOf(file);
    return contents;
}

// The text must already be free of CR: with crlf, an existing "\r\n" would become "\r\r\n".
QString withLineEndings(const QString& text, LineEnding lineEnding)
{
    switch (lineEnding) {
    case LineEnding::lf:
        return text;
    case LineEnding::crlf: {
        // QString::replace() changes the string in place, hence the copy.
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
