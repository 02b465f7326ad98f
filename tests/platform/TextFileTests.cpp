#include "TestSupport.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace BorvaneMarkdown;
using TextFile::LineEnding;

namespace {

QString scratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(TestSupport::scratchHome()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

const QString sample = QStringLiteral("# Café 🙂\n\n## Next\nA document.");

struct DecodeCase {
    const char* name;
    QByteArray bytes;
    std::optional<QString> expected; // nothing: an error
};

TEST(TextFileTest, DecodesByByteOrderMarkElseUtf8ElseLatin1Text)
{
    const DecodeCase cases[] = {
        {"UTF-8", sample.toUtf8(), sample},
        {"UTF-8 with a mark", encoded(sample, QStringConverter::Utf8), sample},
        {"UTF-16 LE", encoded(sample, QStringConverter::Utf16LE), sample},
        {"UTF-16 BE", encoded(sample, QStringConverter::Utf16BE), sample},
        {"UTF-32 LE", encoded(sample, QStringConverter::Utf32LE), sample},
        {"UTF-32 BE", encoded(sample, QStringConverter::Utf32BE), sample},
        {"Latin-1 text", QByteArray("Caf\xE9 cr\xE8me\r\n"), QStringLiteral("Café crème\r\n")},
        {"binary bytes", QByteArray("\x89PNG\r\n\x1A\n\x00\x00", 10), std::nullopt},
        {"a UTF-8 mark over bytes that are not UTF-8", QByteArray("\xEF\xBB\xBF" "caf\xE9", 7), std::nullopt},
        {"nothing", QByteArray(), QString()},
    };
    for (const DecodeCase& c : cases) {
        const std::variant<QString, TextFile::ReadError> decoded = TextFile::decode(c.bytes);
        if (c.expected) {
            ASSERT_TRUE(std::holds_alternative<QString>(decoded)) << c.name;
            EXPECT_EQ(std::get<QString>(decoded), *c.expected) << c.name;
        } else {
            EXPECT_TRUE(std::holds_alternative<TextFile::ReadError>(decoded)) << c.name;
        }
    }
}

struct LineCase {
    const char* name;
    QString text;
    QString normalised;
    LineEnding style;
};

TEST(TextFileTest, NormalisesLineEndsAndRemembersTheStyle)
{
    const LineCase cases[] = {
        {"LF", QStringLiteral("a\nb\n"), QStringLiteral("a\nb\n"), LineEnding::lf},
        {"CR LF", QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n"), LineEnding::crlf},
        {"CR", QStringLiteral("a\rb\r"), QStringLiteral("a\nb\n"), LineEnding::cr},
        {"none", QStringLiteral("abc"), QStringLiteral("abc"), LineEnding::lf},
        {"mixed, mostly CR LF", QStringLiteral("a\r\nb\r\nc\nd"), QStringLiteral("a\nb\nc\nd"), LineEnding::crlf},
        {"a tie goes to LF", QStringLiteral("a\r\nb\n"), QStringLiteral("a\nb\n"), LineEnding::lf},
        {"CR CR LF", QStringLiteral("\r\r\n"), QStringLiteral("\n\n"), LineEnding::crlf},
    };
    for (const LineCase& c : cases) {
        const TextFile::Contents contents = TextFile::normalisedLineEndings(c.text);
        EXPECT_EQ(contents.text, c.normalised) << c.name;
        EXPECT_EQ(contents.lineEnding, c.style) << c.name;
    }
}

TEST(TextFileTest, ReadsAFileWhole)
{
    const QString path = scratchFile(QStringLiteral("crlf.md"), QByteArray("# Title\r\n\r\nText\r\n"));
    const auto read = TextFile::read(path);
    ASSERT_TRUE(std::holds_alternative<TextFile::Contents>(read));
    EXPECT_EQ(std::get<TextFile::Contents>(read),
        (TextFile::Contents{QStringLiteral("# Title\n\nText\n"), LineEnding::crlf}));
}

TEST(TextFileTest, RefusesWhatIsNoReadableFile)
{
    const QString folder = TestSupport::scratchHome();
    const QString fifo = QDir(folder).filePath(QStringLiteral("pipe.md"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString binary = scratchFile(QStringLiteral("picture.md"), QByteArray("\x89PNG\r\n\x1A\n\x00\x01", 10));

    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"a missing file", QDir(folder).filePath(QStringLiteral("missing.md"))},
        {"a folder", folder},
        {"a FIFO (reading it would block)", fifo},
        {"binary bytes", binary},
    };
    for (const auto& c : cases) {
        const auto read = TextFile::read(c.path);
        ASSERT_TRUE(std::holds_alternative<TextFile::ReadError>(read)) << c.name;
        EXPECT_FALSE(std::get<TextFile::ReadError>(read).description.isEmpty()) << c.name;
    }
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TextFileTest, WritesUtf8WithTheRememberedLineEndings)
{
    const struct {
        LineEnding lineEnding;
        QByteArray expected;
    } cases[] = {
        {LineEnding::lf, "# Café\n\nText\n"},
        {LineEnding::crlf, "# Café\r\n\r\nText\r\n"},
        {LineEnding::cr, "# Café\r\rText\r"},
    };
    const QString path = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("written.md"));
    for (const auto& c : cases) {
        EXPECT_EQ(TextFile::write(path, QStringLiteral("# Café\n\nText\n"), c.lineEnding), std::nullopt);
        EXPECT_EQ(bytesOf(path), c.expected) << "no byte-order mark, the line ends of the file";
    }
}

TEST(TextFileTest, AReadFileWrittenBackIsTheSameByteForByte)
{
    const QByteArray samples[] = {
        "# Title\r\n\r\n- one\r\n- two\r\n",
        "# Title\rtext\r",
        "# Title\n\n\xF0\x9F\x99\x82\n",
        "",
    };
    for (const QByteArray& bytes : samples) {
        const QString path = scratchFile(QStringLiteral("round.md"), bytes);
        const auto read = TextFile::read(path);
        ASSERT_TRUE(std::holds_alternative<TextFile::Contents>(read));
        const auto& contents = std::get<TextFile::Contents>(read);
        EXPECT_EQ(TextFile::write(path, contents.text, contents.lineEnding), std::nullopt);
        EXPECT_EQ(bytesOf(path), bytes);
    }
}

TEST(TextFileTest, ReportsAWriteThatCannotHappenAndLeavesTheFileAsItWas)
{
    const QString folder = TestSupport::scratchHome();
    const QString blocker = scratchFile(QStringLiteral("plain-file"), "keep");
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("a-folder")));
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"a folder that does not exist", QDir(folder).filePath(QStringLiteral("no/such/place.md"))},
        {"a file where the folder should be", QDir(blocker).filePath(QStringLiteral("note.md"))},
        {"a folder where the file should be", QDir(folder).filePath(QStringLiteral("a-folder"))},
        {"no name at all", QString()},
    };
    for (const auto& c : cases) {
        const std::optional<TextFile::WriteError> error = TextFile::write(c.path, QStringLiteral("x"), LineEnding::lf);
        ASSERT_TRUE(error) << c.name;
        EXPECT_FALSE(error->description.isEmpty()) << c.name;
    }
    EXPECT_EQ(bytesOf(blocker), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("a-folder"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("no"))));
    // Nothing is left behind by the failed attempts.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("note")), QStringList());
}

TEST(TextFileTest, ReplacingAFileKeepsItsPermissions)
{
    const QString path = scratchFile(QStringLiteral("private.md"), "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(TextFile::write(path, QStringLiteral("new"), LineEnding::lf), std::nullopt);
    EXPECT_EQ(bytesOf(path), QByteArray("new"));
    // The owner, group and other bits; the "user" ones only restate the owner's for us.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(TextFileTest, WritingThroughALinkWritesTheFileItNames)
{
    const QString target = scratchFile(QStringLiteral("target.md"), "old");
    const QString link = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("link.md"));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(TextFile::write(link, QStringLiteral("new"), LineEnding::lf), std::nullopt);
    EXPECT_EQ(bytesOf(target), QByteArray("new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
}

} // namespace
