// The file decoder: any bytes give text or the one error, the error only where the
// rules leave no reading. Bytes after a byte-order mark are exactly the text in the
// mark's encoding; valid UTF-8 without one reads as itself; other text is Latin-1
// or UTF-8 with replaced bytes, as its multi-byte sequences say. Every text read is
// written by a save (UTF-8) as it is, and its line ends read as LF in the style the
// file uses most.

#include "FuzzSupport.h"

#include "platform/TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

using namespace BorvaneMarkdown;
using TextFile::Encoding;

namespace {

struct Mark {
    QByteArray bytes;
    Encoding encoding;
    QStringConverter::Encoding converter;
};

// Longest first where one mark begins another (UTF-32 LE's begins with UTF-16 LE's).
const Mark marks[] = {
    {QByteArray("\xEF\xBB\xBF", 3), Encoding::utf8WithMark, QStringConverter::Utf8},
    {QByteArray("\xFF\xFE\x00\x00", 4), Encoding::utf32LE, QStringConverter::Utf32LE},
    {QByteArray("\x00\x00\xFE\xFF", 4), Encoding::utf32BE, QStringConverter::Utf32BE},
    {QByteArray("\xFF\xFE", 2), Encoding::utf16LE, QStringConverter::Utf16LE},
    {QByteArray("\xFE\xFF", 2), Encoding::utf16BE, QStringConverter::Utf16BE},
};

const Mark* markOf(const QByteArray& bytes)
{
    for (const Mark& mark : marks) {
        if (bytes.startsWith(mark.bytes))
            return &mark;
    }
    return nullptr;
}

// Whether `bytes` are well-formed UTF-8 (no overlong form, no surrogate, nothing past
// U+10FFFF), judged byte by byte without Qt's decoder.
bool isValidUtf8(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int length = 0;
        unsigned char low = 0x80; // the range the second byte must lie in
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + k]);
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF))
                return false;
        }
        i += length;
    }
    return true;
}

// A control character other than tab, line feed, form feed and carriage return.
bool holdsControlCharacter(const QByteArray& bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r') || byte == 0x7F)
            return true;
    }
    return false;
}

bool holdsMultiByteSequence(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0xC0)
            continue;
        for (qsizetype length = 2; length <= 4 && i + length <= bytes.size(); ++length) {
            if (isValidUtf8(QByteArrayView(bytes).sliced(i, length)))
                return true;
        }
    }
    return false;
}

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    FUZZ_CHECK(!encoder.hasError());
    return bytes;
}

// Line ends: every CR LF, CR and LF read as one LF, in the style the text uses most
// (LF on any tie, CR LF on a tie with CR).
void checkLineEndings(const QString& text)
{
    const TextFile::Contents contents = TextFile::normalisedLineEndings(text);
    const qsizetype crlf = text.count(QStringLiteral("\r\n"));
    const qsizetype cr = text.count(u'\r') - crlf;
    const qsizetype lf = text.count(u'\n') - crlf;
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    FUZZ_CHECK(contents.text == expected);
    TextFile::LineEnding style = TextFile::LineEnding::cr;
    if (lf >= crlf && lf >= cr)
        style = TextFile::LineEnding::lf;
    else if (crlf >= cr)
        style = TextFile::LineEnding::crlf;
    FUZZ_CHECK(contents.lineEnding == style);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::variant<TextFile::Decoded, TextFile::ReadError> result = TextFile::decode(bytes);
    FUZZ_CHECK(TextFile::decode(bytes) == result);
    const Mark* mark = markOf(bytes);

    if (const auto* error = std::get_if<TextFile::ReadError>(&result)) {
        FUZZ_CHECK(!error->description.isEmpty());
        FUZZ_CHECK(mark || (!isValidUtf8(bytes) && holdsControlCharacter(bytes)));
        return 0;
    }
    const TextFile::Decoded& decoded = std::get<TextFile::Decoded>(result);
    if (mark) {
        FUZZ_CHECK(decoded.encoding == mark->encoding && !decoded.hasReplacedBytes);
        FUZZ_CHECK(mark->bytes + encoded(decoded.text, mark->converter) == bytes);
    } else if (isValidUtf8(bytes)) {
        FUZZ_CHECK(decoded.encoding == Encoding::utf8 && !decoded.hasReplacedBytes);
        FUZZ_CHECK(decoded.text.toUtf8() == bytes);
    } else {
        FUZZ_CHECK(!holdsControlCharacter(bytes));
        if (holdsMultiByteSequence(bytes)) {
            FUZZ_CHECK(decoded.encoding == Encoding::utf8 && decoded.hasReplacedBytes);
            FUZZ_CHECK(decoded.text == QString::fromUtf8(bytes));
        } else {
            FUZZ_CHECK(decoded.encoding == Encoding::latin1 && !decoded.hasReplacedBytes);
            FUZZ_CHECK(decoded.text.size() == bytes.size() && decoded.text.toLatin1() == bytes);
        }
    }
    // A save writes UTF-8: the text must come back from it unchanged.
    QStringDecoder utf8(
        QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    FUZZ_CHECK(QString(utf8.decode(decoded.text.toUtf8())) == decoded.text);
    checkLineEndings(decoded.text);
    return 0;
}
