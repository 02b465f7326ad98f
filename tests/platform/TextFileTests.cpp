#include "TestSupport.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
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

} // namespace
