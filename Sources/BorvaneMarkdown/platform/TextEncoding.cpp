#include "platform/TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace BorvaneMarkdown::TextFile {

namespace {

struct ByteOrderMark {
    QByteArray bytes;
    Encoding encoding;
};

// UTF-32 LE comes before UTF-16 LE: its mark begins with the UTF-16 one.
const ByteOrderMark marks[] = {
    {QByteArray("\xEF\xBB\xBF", 3), Encoding::utf8WithMark},
    {QByteArray("\xFF\xFE\x00\x00", 4), Encoding::utf32LE},
    {QByteArray("\x00\x00\xFE\xFF", 4), Encoding::utf32BE},
    {QByteArray("\xFF\xFE", 2), Encoding::utf16LE},
    {QByteArray("\xFE\xFF", 2), Encoding::utf16BE},
};

QStringConverter::Encoding converterEncoding(Encoding encoding)
{
    switch (encoding) {
    case Encoding::utf8:
    case Encoding::utf8WithMark:
        return QStringConverter::Utf8;
    case Encoding::utf16LE:
        return QStringConverter::Utf16LE;
    case Encoding::utf16BE:
        return QStringConverter::Utf16BE;
    case Encoding::utf32LE:
        return QStringConverter::Utf32LE;
    case Encoding::utf32BE:
        return QStringConverter::Utf32BE;
    case Encoding::latin1:
        return QStringConverter::Latin1;
    }
    return QStringConverter::Utf8;
}

std::optional<QString> strictlyDecoded(QByteArrayView bytes, QStringConverter::Encoding encoding)
{
    // A mark after the file's own is a character of the text (U+FEFF), kept.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !text.isValidUtf16())
        return std::nullopt;
    // Qt's UTF-16 and UTF-32 decoders take, without an error, a last unit cut short
    // and code points past U+10FFFF (some of them as other characters): bytes that
    // are not the text's own are not text in the encoding.
    if (encoding != QStringConverter::Utf8 && QByteArray(QStringEncoder(encoding).encode(text)) != bytes)
        return std::nullopt;
    return text;
}

// No control characters but tab, line feed, form feed and carriage return.
bool looksLikeText(QByteArrayView bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r') || byte == 0x7F;
    });
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Whether a well-formed UTF-8 sequence of two to four bytes (no overlong form, no
// surrogate, nothing past U+10FFFF) starts at `at`.
bool isMultiByteSequenceAt(const QByteArray& bytes, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const int length = sequenceLength(lead);
    if (length == 0 || at + length > bytes.size())
        return false;
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(bytes[at + i])))
            return false;
    }
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return !((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second > 0x8F));
}

bool holdsMultiByteSequence(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (isMultiByteSequenceAt(bytes, i))
            return true;
    }
    return false;
}

const ReadError undecodable{QStringLiteral("The file is not text in an encoding Borvane Markdown can read.")};

} // namespace

std::variant<Decoded, ReadError> decode(const QByteArray& bytes)
{
    for (const ByteOrderMark& mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            const QByteArrayView body = QByteArrayView(bytes).sliced(mark.bytes.size());
            if (std::optional<QString> text = strictlyDecoded(body, converterEncoding(mark.encoding)))
                return Decoded{*text, mark.encoding, false};
            // The mark says UTF-8: a few damaged bytes are taken as in unmarked UTF-8
            // text, and a binary file stays an error.
            if (mark.encoding == Encoding::utf8WithMark && looksLikeText(body))
                return Decoded{QString::fromUtf8(body), Encoding::utf8WithMark, true};
            return undecodable;
        }
    }
    if (std::optional<QString> text = strictlyDecoded(bytes, QStringConverter::Utf8))
        return Decoded{*text, Encoding::utf8, false};
    // A binary file stays an error: Latin-1 and replacement would decode any byte.
    if (!looksLikeText(bytes))
        return undecodable;
    // A few damaged bytes in UTF-8 text must not turn all of it into Latin-1, which
    // would show every other non-ASCII character wrongly and write it back so.
    if (holdsMultiByteSequence(bytes))
        return Decoded{QString::fromUtf8(bytes), Encoding::utf8, true};
    // Older files are often in a legacy 8-bit encoding (Qt takes the locale's to be
    // UTF-8).
    return Decoded{QString::fromLatin1(bytes), Encoding::latin1, false};
}

} // namespace BorvaneMarkdown::TextFile
