#include "platform/TextFile.h"
#include "selftest/SelfTest.h"
#include "shell/ReaderDocument.h"
#include "shell/ReaderNavigation.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>
#include <QUuid>

#include <optional>
#include <variant>

namespace BorvaneMarkdown::SelfTestValues {

// "Optional(BorvaneMarkdown.ReaderNavigation.Key.bottom)" in a failed check's line.
template <> struct EnumName<ReaderNavigation::Key> {
    static constexpr const char* typeName = "ReaderNavigation.Key";
    static QString caseName(ReaderNavigation::Key key)
    {
        switch (key) {
        case ReaderNavigation::Key::down:
            return QStringLiteral("down");
        case ReaderNavigation::Key::up:
            return QStringLiteral("up");
        case ReaderNavigation::Key::top:
            return QStringLiteral("top");
        case ReaderNavigation::Key::bottom:
            return QStringLiteral("bottom");
        }
        return QStringLiteral("unknown");
    }
};

} // namespace BorvaneMarkdown::SelfTestValues

namespace BorvaneMarkdown::SelfTest {

namespace {

const QString documentText = QStringLiteral("# Café 🙂\r\n\r\n## Next\r\nA document.");
const QString lineText = QStringLiteral("🙂\r\n## Next\r\nText");

// Why the fixtures could not be made or read, for the one line that reports it.
struct FixtureError {
    QString description;
};

// Writes `text` to `path` atomically in `encoding`, a byte-order mark first for
// UTF-16.
std::optional<FixtureError> writeAtomically(
    const QString& path, const QString& text, QStringConverter::Encoding encoding)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FixtureError{file.errorString()};
    const QStringConverter::Flags flags = encoding == QStringConverter::Utf8
        ? QStringConverter::Flag::Default
        : QStringConverter::Flags(QStringConverter::Flag::WriteBom);
    QStringEncoder encoder(encoding, flags);
    const QByteArray bytes = encoder.encode(text);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return FixtureError{file.errorString()};
    return std::nullopt;
}

// A document's text as its file holds it: the text is kept with LF line ends and
// the file's own line-ending style beside it.
QString asInTheFile(const TextFile::Contents& contents)
{
    QString text = contents.text;
    switch (contents.lineEnding) {
    case TextFile::LineEnding::lf:
        break;
    case TextFile::LineEnding::crlf:
        text.replace(u'\n', QStringLiteral("\r\n"));
        break;
    case TextFile::LineEnding::cr:
        text.replace(u'\n', u'\r');
        break;
    }
    return text;
}

// The two fixtures written and read back, then the missing file; an error on the
// way ends this part with one failed check.
std::optional<FixtureError> checkReadingBack(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return FixtureError{QStringLiteral("The folder “") + folder + QStringLiteral("” could not be made.")};
    const struct {
        const char* name;
        QStringConverter::Encoding encoding;
    } fixtures[] = {{"UTF8.md", QStringConverter::Utf8}, {"UTF16.md", QStringConverter::Utf16}};
    for (const auto& fixture : fixtures) {
        const QString name = QString::fromLatin1(fixture.name);
        const QString path = QDir(folder).filePath(name);
        if (std::optional<FixtureError> error = writeAtomically(path, documentText, fixture.encoding))
            return error;
        const std::variant<TextFile::Contents, TextFile::ReadError> read = TextFile::read(path);
        if (const auto* error = std::get_if<TextFile::ReadError>(&read))
            return FixtureError{error->description};
        checkEqual(QStringLiteral("opens ") + name + QStringLiteral(" without losing characters"),
            asInTheFile(std::get<TextFile::Contents>(read)), documentText);
    }
    const bool missingFails = std::holds_alternative<TextFile::ReadError>(
        TextFile::read(QDir(folder).filePath(QStringLiteral("missing.md"))));
    check(QStringLiteral("missing file reports an error"), missingFails);
    return std::nullopt;
}

} // namespace

void testDocumentOpeningAndNavigation()
{
    heading(QStringLiteral("Document opening and navigation"));

    // Qt answers an empty path when the temporary folder is missing; the scratch
    // folder must then not land in the current folder.
    const QString temporary = QDir::tempPath();
    const QString folder = temporary.isEmpty() ? QString()
                                               : QDir(temporary).filePath(QStringLiteral("BorvaneMarkdown-checks-")
                                                   + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    const std::optional<FixtureError> failure = folder.isEmpty()
        ? std::optional<FixtureError>(FixtureError{QStringLiteral("There is no temporary folder.")})
        : checkReadingBack(folder);
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
    if (failure)
        check(QStringLiteral("document fixtures can be read: ") + failure->description, false);

    checkEqual(QStringLiteral("empty document has no source lines"), ReaderDocument::lineCount(QString()), 0);
    checkEqual(QStringLiteral("Windows line endings count correctly"),
        ReaderDocument::lineCount(QStringLiteral("a\r\nb\r\n")), 3);
    checkEqual(
        QStringLiteral("Unix line endings count correctly"), ReaderDocument::lineCount(QStringLiteral("a\nb")), 2);
    checkEqual(QStringLiteral("CR line endings count correctly"), ReaderDocument::lineCount(QStringLiteral("a\rb")), 2);

    checkEqual(QStringLiteral("source heading uses UTF-16 offset and CRLF"),
        ReaderDocument::rangeOfSourceLine(2, lineText), TextRange{4, 9});
    checkEqual(QStringLiteral("source line beyond end is clamped"), ReaderDocument::rangeOfSourceLine(99, lineText),
        TextRange{17, 0});

    using ReaderNavigation::Key;
    checkEqual(QStringLiteral("Shift-G reaches the bottom"),
        ReaderNavigation::key(QStringLiteral("G"), Qt::ShiftModifier), std::optional<Key>(Key::bottom));
    checkEqual(QStringLiteral("Command-G stays available to Find"),
        ReaderNavigation::key(QStringLiteral("g"), Qt::ControlModifier), std::optional<Key>());
    // A document 1500 points high in a view 500 high: room to scroll 1000 points.
    checkEqual(QStringLiteral("j moves down by a visible amount"),
        ReaderNavigation::scrollOffset(Key::down, 100, 1500, 500), 160.0);
    checkEqual(QStringLiteral("k clamps at the top"), ReaderNavigation::scrollOffset(Key::up, 40, 1500, 500), 0.0);
    checkEqual(QStringLiteral("bottom clamps to the document"),
        ReaderNavigation::scrollOffset(Key::bottom, 0, 1500, 500), 1000.0);
}

} // namespace BorvaneMarkdown::SelfTest
