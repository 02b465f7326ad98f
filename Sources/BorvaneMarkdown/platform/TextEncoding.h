#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace BorvaneMarkdown::TextFile {

// How a file's text was stored as bytes. A save writes UTF-8, with the mark when the
// file had one.
enum class Encoding { utf8, utf8WithMark, utf16LE, utf16BE, utf32LE, utf32BE, latin1 };

// Text decoded from a file's bytes, with how it was stored.
struct Decoded {
    QString text;
    Encoding encoding = Encoding::utf8;
    // The bytes are UTF-8 but for some that are not (each shown as U+FFFD): writing
    // the text back would put that character where they were.
    bool hasReplacedBytes = false;

    friend bool operator==(const Decoded&, const Decoded&) = default;
};

// Why bytes could not be taken as text, as one sentence for the alert's informative text.
struct ReadError {
    QString description;

    friend bool operator==(const ReadError&, const ReadError&) = default;
};

// The text of `bytes`. A byte-order mark names the encoding (UTF-8, UTF-16 or
// UTF-32, either byte order; the mark is dropped). After a UTF-16 or UTF-32 mark,
// bytes that do not follow it are an error; after a UTF-8 mark, bytes that are not
// UTF-8 but hold no control characters but tab, LF, FF and CR are UTF-8 with U+FFFD
// for each byte that does not fit, and anything else is an error. Without a mark:
// valid UTF-8 is UTF-8. Bytes that are not, yet hold no such control characters, are
// UTF-8 with U+FFFD for each byte that does not fit when they hold at least one
// valid multi-byte UTF-8 sequence, and Latin-1 when they hold none (a legacy 8-bit
// file). Anything else is an error.
std::variant<Decoded, ReadError> decode(const QByteArray& bytes);

} // namespace BorvaneMarkdown::TextFile
