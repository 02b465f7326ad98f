#pragma once

#include "platform/FileStamp.h"
#include "platform/TextEncoding.h"

#include <QString>

#include <optional>
#include <variant>

namespace BorvaneMarkdown::TextFile {

// How the lines of a file end. A document's text is kept with LF line ends (the
// text views cannot hold CR); the style read is what a save writes back.
enum class LineEnding { lf, crlf, cr };

struct Contents {
    QString text; // line ends normalised to LF
    LineEnding lineEnding = LineEnding::lf; // the file's most frequent style; LF when it has none
    Encoding encoding = Encoding::utf8;
    bool hasReplacedBytes = false; // see Decoded
    std::optional<FileStamp> stamp; // what was read (set by read())

    friend bool operator==(const Contents&, const Contents&) = default;
};

// Files larger than this are not read: a document that size could not be shown.
inline constexpr qint64 maximumSize = 256LL * 1024 * 1024;

// Reads a whole text file through RegularFileReader, decoded by decode() and
// stamped with what was read (stampOf()). Only regular files (or links to them) are
// read, so a FIFO or a device never blocks the caller. A missing or unreadable file,
// another kind of file, a file over maximumSize and bytes that decode() refuses
// give an error.
std::variant<Contents, ReadError> read(const QString& path);

// Why a file could not be written, as one sentence for the alert's informative text.
struct WriteError {
    QString description;
    // A new file's name was taken by another program meanwhile, and what it put
    // there was left as it is.
    bool fileAppeared = false;

    friend bool operator==(const WriteError&, const WriteError&) = default;
};

// `text` (LF line ends) with every LF made the line end of `lineEnding`.
QString withLineEndings(const QString& text, LineEnding lineEnding);

// Whether a written file starts with UTF-8's byte-order mark.
enum class ByteOrderMark { none, utf8 };

// The bytes a file holding `text` has: UTF-8, its LF line ends made `lineEnding`,
// after the mark when `mark` asks for one.
QByteArray fileBytes(const QString& text, LineEnding lineEnding, ByteOrderMark mark = ByteOrderMark::none);

// Writes `bytes` to `path` through SafeFileWriter: the file then holds them all,
// or it is as it was and the error says why, the system's reason in it. Wherever
// the bytes are in place (an error may still tell of a file left behind),
// `written`, when given, gets the stamp SafeFileWriter took of them.
std::optional<WriteError> writeBytes(
    const QString& path, const QByteArray& bytes, std::optional<FileStamp>* written = nullptr);

// writeBytes() of fileBytes().
std::optional<WriteError> write(
    const QString& path, const QString& text, LineEnding lineEnding, ByteOrderMark mark = ByteOrderMark::none);

// The most frequent line-ending style of `text` (LF on a tie or with none: CR LF
// counts once, not as a CR and an LF), and the text with every line end made LF.
Contents normalisedLineEndings(const QString& text);

} // namespace BorvaneMarkdown::TextFile
