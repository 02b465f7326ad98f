#pragma once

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

    friend bool operator==(const Contents&, const Contents&) = default;
};

// Why a file could not be read, as one sentence for the alert's informative text.
struct ReadError {
    QString description;

    friend bool operator==(const ReadError&, const ReadError&) = default;
};

// Files larger than this are not read: a document that size could not be shown.
inline constexpr qint64 maximumSize = 256LL * 1024 * 1024;

// Reads a whole text file. The encoding is recognised from a byte-order mark (UTF-8,
// UTF-16 or UTF-32, either byte order; the mark is dropped), else valid UTF-8, else
// Latin-1 when the bytes hold no control characters but tab, LF, FF and CR. Only regular files (or
// links to them) are read, so a FIFO or a device never blocks the caller. A missing
// or unreadable file, another kind of file, a file over maximumSize and bytes that
// decode in none of these ways give an error.
std::variant<Contents, ReadError> read(const QString& path);

// The text decoded from `bytes` by the rules of read(), or nothing when no rule
// decodes them.
std::variant<QString, ReadError> decode(const QByteArray& bytes);

// Why a file could not be written, as one sentence for the alert's informative text.
struct WriteError {
    QString description;

    friend bool operator==(const WriteError&, const WriteError&) = default;
};

// `text` (LF line ends) with every LF made the line end of `lineEnding`.
QString withLineEndings(const QString& text, LineEnding lineEnding);

// Writes `text` to `path` as UTF-8 without a byte-order mark, its LF line ends made
// `lineEnding`. The write is atomic: the text goes to a temporary file in the same
// folder, which replaces the file only once it is complete, so a failure leaves the
// file as it was (a file that is replaced keeps its permissions). A missing folder,
// a folder that cannot be written, a failed write or a failed replacement gives an
// error; nothing means the file now holds the text.
std::optional<WriteError> write(const QString& path, const QString& text, LineEnding lineEnding);

// The most frequent line-ending style of `text` (LF on a tie or with none: CR LF
// counts once, not as a CR and an LF), and the text with every line end made LF.
Contents normalisedLineEndings(const QString& text);

} // namespace BorvaneMarkdown::TextFile
