/*
 * Checks the path a document takes from bytes to text and back: decode picks an encoding, line
 * ends are made LF with their style remembered, and write turns the text into UTF-8 with those
 * line ends again. A read also yields a stamp of the raw bytes, which changeSince later compares
 * with the file to tell whether another program touched it. The remaining tests put obstacles in
 * the way, such as FIFOs, endless devices, little memory, a file that grows under the reader, and
 * paths that cannot be written.
 */
#include "FileSystemFixtures.h"
#include "TestSupport.h"

#include "platform/RegularFileReader.h"
#include "platform/TextFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace BorvaneMarkdown;
using FileSystemFixtures::bytesOf;
using TextFile::LineEnding;

namespace {

// Writes over any earlier file of that name, and the bytes are flushed when the QFile goes out of
// scope, so the caller can read them at once. EXPECT is used since ASSERT cannot stand in a
// function that returns a value.
QString scratchFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(TestSupport::scratchHome()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// The result begins with a byte-order mark, which WriteBom asks for; plain UTF-8 is made with
// toUtf8 instead.
QByteArray encoded(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Holds a character of two UTF-8 bytes and one beyond U+FFFF, which takes a surrogate pair in
// UTF-16, so a decoder that treats units as characters is found out.
const QString sample = QStringLiteral("# Café 🙂\n\n## Next\nA document.");

using TextFile::Encoding;

// expected holds the text, the encoding, and whether bytes were replaced, in that order.
struct DecodeCase {
    const char* name;
    QByteArray bytes;
    std::optional<TextFile::Decoded> expected; // nothing: an error
};

// A mark settles the encoding. Without one, sound UTF-8 is taken as such; bytes that are not are
// read as damaged UTF-8 if they hold at least one complete multi-byte character, and as Latin-1 if
// they hold none. Control bytes such as NUL or ESC turn either guess into an error.
TEST(TextFileTest, DecodesByByteOrderMarkElseUtf8ElseLatin1Text)
{
    // A bad byte costs one of these and does not swallow what follows: EF in "na\xEFve" announces
    // two more bytes, but the "v" after it is kept.
    const QChar replacement(0xFFFD);
    // Two pairs show where the line runs. "Caf\xE9" has no complete sequence and is Latin-1, while
    // the same byte after a whole emoji is replaced in UTF-8. "caf\xE9" behind a UTF-8 mark is
    // replaced too, as the mark leaves no room for Latin-1.
    const DecodeCase cases[] = {
        {"UTF-8", sample.toUtf8(), TextFile::Decoded{sample, Encoding::utf8, false}},
        {"UTF-8 with a mark", encoded(sample, QStringConverter::Utf8),
            TextFile::Decoded{sample, Encoding::utf8WithMark, false}},
        {"UTF-16 LE", encoded(sample, QStringConverter::Utf16LE), TextFile::Decoded{sample, Encoding::utf16LE, false}},
        {"UTF-16 BE", encoded(sample, QStringConverter::Utf16BE), TextFile::Decoded{sample, Encoding::utf16BE, false}},
        {"UTF-32 LE", encoded(sample, QStringConverter::Utf32LE), TextFile::Decoded{sample, Encoding::utf32LE, false}},
        {"UTF-32 BE", encoded(sample, QStringConverter::Utf32BE), TextFile::Decoded{sample, Encoding::utf32BE, false}},
        {"Latin-1 text", QByteArray("Caf\xE9 cr\xE8me\r\n"),
            TextFile::Decoded{QStringLiteral("Café crème\r\n"), Encoding::latin1, false}},
        {"Latin-1 text whose bytes begin sequences that do not complete", QByteArray("\xC3 \xE9t\xE9 \xF0\x9F"),
            TextFile::Decoded{QStringLiteral("Ã été ð\u009F"), Encoding::latin1, false}},
        {"Latin-1 text with byte runs UTF-8 forbids (overlong, a surrogate, past U+10FFFF)",
            QByteArray("\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xE9"),
            TextFile::Decoded{QString::fromLatin1("\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xE9"),
                Encoding::latin1, false}},
        {"UTF-8 with one byte that is not", QByteArray("\x47\x72\xc3\xbc\xc3\x9f\x65\x20\xff\x0a"),
            TextFile::Decoded{QStringLiteral("Grüße ") + replacement + u'\n', Encoding::utf8, true}},
        {"UTF-8 with Latin-1 bytes among its characters", QByteArray("\xF0\x9F\x99\x82 caf\xE9 na\xEFve"),
            TextFile::Decoded{
                QStringLiteral("🙂 caf") + replacement + QStringLiteral(" na") + replacement + QStringLiteral("ve"),
                Encoding::utf8, true}},
        {"UTF-8 cut in the middle of its last character", QByteArray("\xC3\xA9t\xC3"),
            TextFile::Decoded{QStringLiteral("ét") + replacement, Encoding::utf8, true}},
        {"binary bytes", QByteArray("\x89PNG\r\n\x1A\n\x00\x00", 10), std::nullopt},
        {"binary bytes holding a UTF-8 sequence", QByteArray("\x00\xC3\xA9\xFF", 4), std::nullopt},
        {"UTF-8 with a mark and one byte that is not", QByteArray("\xEF\xBB\xBF") + "caf\xE9",
            TextFile::Decoded{QStringLiteral("caf") + replacement, Encoding::utf8WithMark, true}},
        {"a UTF-8 mark over binary bytes", QByteArray("\xEF\xBB\xBF") + QByteArray("\x00\xC3\xA9\xFF", 4),
            std::nullopt},
        {"a UTF-16 mark over bytes cut short", QByteArray("\xFF\xFE") + QByteArray("a\x00b", 3), std::nullopt},
        {"Latin-1 text with a control character", QByteArray("Caf\xE9\x1B[0m\n"), std::nullopt},
        {"nothing", QByteArray(), TextFile::Decoded{}},
    };
    for (const DecodeCase& c : cases) {
        const std::variant<TextFile::Decoded, TextFile::ReadError> decoded = TextFile::decode(c.bytes);
        if (c.expected) {
            // ASSERT, because std::get throws when the variant holds the other type.
            ASSERT_TRUE(std::holds_alternative<TextFile::Decoded>(decoded)) << c.name;
            const TextFile::Decoded& result = std::get<TextFile::Decoded>(decoded);
            EXPECT_EQ(result.text, c.expected->text) << c.name;
            EXPECT_EQ(result.encoding, c.expected->encoding) << c.name;
            EXPECT_EQ(result.hasReplacedBytes, c.expected->hasReplacedBytes) << c.name;
        } else {
            EXPECT_TRUE(std::holds_alternative<TextFile::ReadError>(decoded)) << c.name;
        }
    }
}

// With no third argument no mark is written. With one, the mark comes first and each LF of the
// text becomes CR LF.
TEST(TextFileTest, WritesUtf8WithTheMarkOnlyWhenAsked)
{
    const QString text = QStringLiteral("Grüße 🙂\nzwei\n");
    EXPECT_EQ(TextFile::fileBytes(text, TextFile::LineEnding::lf), text.toUtf8());
    EXPECT_EQ(TextFile::fileBytes(text, TextFile::LineEnding::crlf, TextFile::ByteOrderMark::utf8),
        encoded(QStringLiteral("Grüße 🙂\r\nzwei\r\n"), QStringConverter::Utf8));
}

// The text as read, the text with LF alone, and the style that a later write should use.
struct LineCase {
    const char* name;
    QString text;
    QString normalised;
    LineEnding style;
};

// The commonest line end wins: two CR LF against one LF give CR LF. At one each, LF wins over CR
// LF, and CR LF over CR. A CR directly before an LF belongs to it, so "\r\r\n" is one CR and one
// CR LF, two line ends and not three.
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
    const auto& contents = std::get<TextFile::Contents>(read);
    EXPECT_EQ(contents.text, QStringLiteral("# Title\n\nText\n"));
    EXPECT_EQ(contents.lineEnding, LineEnding::crlf);
    EXPECT_EQ(contents.encoding, Encoding::utf8);
    ASSERT_TRUE(contents.stamp);
    // The stamp is of the bytes on disk, not of the text: 7 + 2 + 2 + 4 + 2 = 17, where the
    // normalised text has 14 characters.
    EXPECT_EQ(contents.stamp->size, 17);
    EXPECT_EQ(contents.stamp->hash, QCryptographicHash::hash("# Title\r\n\r\nText\r\n", QCryptographicHash::Sha256));
    // currentStamp reads the file afresh, so a file left alone has to give an equal stamp by both
    // ways.
    EXPECT_EQ(contents.stamp, TextFile::currentStamp(path));
}

// Each case has to come back as an error with words in it; which words is left to the next test.
TEST(TextFileTest, RefusesWhatIsNoReadableFile)
{
    const QString folder = TestSupport::scratchHome();
    const QString fifo = QDir(folder).filePath(QStringLiteral("pipe.md"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // The zero byte near the end rules out text in any encoding tried without a mark.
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

// A FIFO waits for a writer and a device may never end: neither is read, and the
// answer comes at once, whether the check is made on opening or before a save.
TEST(TextFileTest, WhatIsNoFileIsAnsweredAtOnceWithoutReadingIt)
{
    const QString folder = TestSupport::scratchHome();
    const QString fifo = QDir(folder).filePath(QStringLiteral("waiting.md"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeros = QDir(folder).filePath(QStringLiteral("zeros.md"));
    // The link itself is harmless to look at, so the check has to be made on what it leads to,
    // which has no end.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    const auto read = TextFile::read(scratchFile(QStringLiteral("a-file.md"), "# One\n"));
    ASSERT_TRUE(std::holds_alternative<TextFile::Contents>(read));
    // changeSince needs a stamp to compare with. This one is from a sound file, so the answer
    // below depends on the path alone.
    const TextFile::FileStamp stamp = *std::get<TextFile::Contents>(read).stamp;

    const struct {
        const char* name;
        QString path;
        QString answer;
    } cases[] = {
        {"a missing file", QDir(folder).filePath(QStringLiteral("missing.md")), QStringLiteral("The file does not exist.")},
        {"a folder", folder, QStringLiteral("It is not a regular file.")},
        {"a FIFO", fifo, QStringLiteral("It is not a regular file.")},
        {"a link to /dev/zero", zeros, QStringLiteral("It is not a regular file.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // May be nothing where the count cannot be had; the check on bytes read is then left out
        // and the others still hold.
        const std::optional<qint64> readBefore = FileSystemFixtures::bytesReadSoFar();
        bool waited = false;
        {
            // Lets go a reader that waits on the FIFO, so a failure shows as waited being true and
            // not as a test that hangs.
            FileSystemFixtures::FifoUnblocker unblocker(fifo);
            const auto opened = TextFile::read(c.path);
            ASSERT_TRUE(std::holds_alternative<TextFile::ReadError>(opened));
            EXPECT_EQ(std::get<TextFile::ReadError>(opened).description, c.answer);
            EXPECT_EQ(TextFile::currentStamp(c.path), std::nullopt);
            // For a save, a folder, a FIFO or a device at the path counts as the file being gone,
            // not as changed: there is no text there to compare.
            EXPECT_EQ(TextFile::changeSince(c.path, stamp), TextFile::FileChange::gone);
            // Has to be asked before the block ends and the unblocker with it.
            waited = unblocker.fired();
        }
        EXPECT_FALSE(waited) << "waited on the FIFO";
        // The margin of 1 MiB leaves room for small reads of other kinds, while reading /dev/zero
        // up to a limit of 256 MB would go far past it.
        if (readBefore)
            EXPECT_LT(*FileSystemFixtures::bytesReadSoFar() - *readBefore, 1024 * 1024) << "read what is no file";
    }
}

// Under an address-space limit (`prlimit --as`, strict overcommit) a read that
// reserved the whole 256 MB limit up front ended the program with std::bad_alloc.
TEST(TextFileTest, ReadsUnderALowAddressSpaceLimit)
{
    const QString path = scratchFile(QStringLiteral("small.md"), "# Sixteen bytes\n");
    const auto read = TextFile::read(path);
    ASSERT_TRUE(std::holds_alternative<TextFile::Contents>(read));
    // Taken before the limit is set, so the child compares with a stamp made under ordinary
    // conditions.
    const TextFile::FileStamp stamp = *std::get<TextFile::Contents>(read).stamp;
    // Done in a child because the limit holds for a whole process: lowered here, it would stay for
    // the tests that follow.
    const std::optional<QString> answer = FileSystemFixtures::inChildProcess([&] {
        ::alarm(60); // a child that hangs ends, and reads as not finished
        // What this process uses now, and 64 MB more: far less than the limit.
        qint64 inUse = 0;
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                // The line gives the size in kB. Seven characters of name are cut off, and "204800
                // kB" becomes 204800 * 1024 bytes.
                if (line.startsWith("VmSize:"))
                    inUse = line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
            }
        }
        // Without a figure the limit would be a bare 64 MB, perhaps less than is in use. The early
        // answers are strings like the last one, so the comparison at the end prints the reason.
        if (inUse == 0)
            return QStringLiteral("no VmSize");
        // With 200 MB in use the limit is 264 MB. A small file fits easily, but reserving 256 MB
        // at once would need 456.
        const rlim_t limit = rlim_t(inUse + 64 * 1024 * 1024);
        const rlimit lowered{limit, limit};
        if (::setrlimit(RLIMIT_AS, &lowered) != 0)
            return QStringLiteral("no limit");
        QStringList seen;
        // A failed allocation becomes part of the answer, so the parent can tell it from a child
        // that crashed.
        try {
            const auto opened = TextFile::read(path);
            seen.append(std::holds_alternative<TextFile::Contents>(opened) ? std::get<TextFile::Contents>(opened).text
                                                                            : std::get<TextFile::ReadError>(opened).description);
            // Touched: the time moved, so the bytes are read to compare them.
            QFile file(path);
            // ReadWrite keeps the contents, where WriteOnly alone would empty the file. The time
            // is moved a minute on because the size is unchanged and an equal time might let
            // changeSince answer without reading.
            if (!file.open(QIODevice::ReadWrite)
                || !file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime))
                return QStringLiteral("not touched");
            file.close();
            seen.append(TextFile::changeSince(path, stamp) == TextFile::FileChange::none ? QStringLiteral("unchanged")
                                                                                         : QStringLiteral("changed"));
            // The third way to the bytes: the hash is compared by itself, since the time in the
            // stamp has moved on purpose.
            const std::optional<TextFile::FileStamp> now = TextFile::currentStamp(path);
            seen.append(now && now->hash == stamp.hash ? QStringLiteral("same bytes") : QStringLiteral("other bytes"));
        } catch (const std::bad_alloc&) {
            seen.append(QStringLiteral("std::bad_alloc"));
        }
        return seen.join(u'|');
    });
    ASSERT_TRUE(answer.has_value()) << "the child did not finish";
    // The first part ends with the file's own line break, which is why the first bar stands after
    // it.
    EXPECT_EQ(*answer, QStringLiteral("# Sixteen bytes\n|unchanged|same bytes"));
}

// Another program appends to the file while it is read, once or at every read:
// what the stamp vouches for is what was read, so the appended bytes are either in
// the text read or counted as a change.
TEST(TextFileTest, AnAppendWhileTheFileIsReadIsNeverTakenAsRead)
{
    const struct {
        const char* name;
        // How many times the hook may still append. 1 lets the second reading find a quiet file;
        // 100 is meant to outlast every attempt of both calls below.
        int appends;
        QString text; // nothing: any
        bool changedAfterwards;
    } cases[] = {
        {"appended once, then read again", 1, QStringLiteral("# One\nTHEIRS\n"), false},
        {"appended at every read", 100, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = scratchFile(QStringLiteral("growing.md"), "# One\n");
        // A copy, as the hook counts it down and the cases are const.
        int appends = c.appends;
        // Called after the bytes are read and before the reader has finished with the file, the
        // moment at which an append is easiest to miss.
        const RegularFileReader::AfterRead previous = RegularFileReader::setAfterRead([&](const QString& read) {
            // Reads of other files do not use up an append, since the path is compared first.
            // Starting at 1, the first read appends and the next finds 0 and returns.
            if (read != path || appends-- <= 0)
                return;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("THEIRS\n");
        });
        // In the first case the reader has to notice the growth and read again, which gives both
        // lines. In the second it gives up at some point and returns text that is already out of
        // date.
        const auto opened = TextFile::read(path);
        // Still under the hook, so in the second case the stamp is overtaken by an append just as
        // the read was.
        const std::optional<TextFile::FileStamp> current = TextFile::currentStamp(path);
        // Taken out before the checks: changeSince reads too and must not set off more appends,
        // and the lambda refers to locals that a failed ASSERT would leave behind.
        RegularFileReader::setAfterRead(previous);
        ASSERT_TRUE(std::holds_alternative<TextFile::Contents>(opened));
        const TextFile::Contents& contents = std::get<TextFile::Contents>(opened);
        // With endless appends the text depends on how often the reader tried, so just the stamp
        // is judged.
        if (!c.text.isEmpty())
            EXPECT_EQ(contents.text, c.text);
        const TextFile::FileChange expected = c.changedAfterwards ? TextFile::FileChange::changed : TextFile::FileChange::none;
        // A stamp that took its size or time from after the append, with text from before it,
        // would say none here, and a save would then wipe out the other program's line.
        EXPECT_EQ(TextFile::changeSince(path, *contents.stamp), expected) << "the stamp of the read";
        ASSERT_TRUE(current.has_value());
        EXPECT_EQ(TextFile::changeSince(path, *current), expected) << "the current stamp";
    }
}

// The text given to write has LF alone, as read returns it; the style decides what goes to disk.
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
    // One path for all three, so each later case also replaces the file the one before it wrote.
    const QString path = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("written.md"));
    for (const auto& c : cases) {
        EXPECT_EQ(TextFile::write(path, QStringLiteral("# Café\n\nText\n"), c.lineEnding), std::nullopt);
        EXPECT_EQ(bytesOf(path), c.expected) << "no byte-order mark, the line ends of the file";
    }
}

// UTF-8 files come back byte for byte; files in other encodings come back as the
// same text in UTF-8, with their line ends.
TEST(TextFileTest, AReadFileWrittenBackKeepsItsTextAndLineEnds)
{
    // Hides the sample above within this test: here the lines end in CR LF, to show that the style
    // survives a change of encoding.
    const QString sample = QStringLiteral("# Café 🙂\r\nx\r\n");
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray written; // empty: the same bytes
    } samples[] = {
        {"UTF-8, CR LF", "# Title\r\n\r\n- one\r\n- two\r\n", {}},
        {"UTF-8, CR", "# Title\rtext\r", {}},
        {"UTF-8, LF", "# Title\n\n\xF0\x9F\x99\x82\n", {}},
        {"UTF-8 with a mark", "\xEF\xBB\xBF# Caf\xC3\xA9\r\n", {}},
        {"nothing", "", {}},
        {"Latin-1", "# Caf\xE9\ncr\xE8me \xFF\n", QStringLiteral("# Café\ncrème ÿ\n").toUtf8()},
        {"Latin-1, CR LF", "Gr\xFC\xDF\x65\r\n", QStringLiteral("Grüße\r\n").toUtf8()},
        {"UTF-16 LE with a mark", encoded(sample, QStringConverter::Utf16LE), sample.toUtf8()},
        {"UTF-32 BE with a mark", encoded(sample, QStringConverter::Utf32BE), sample.toUtf8()},
    };
    for (const auto& c : samples) {
        const QString path = scratchFile(QStringLiteral("round.md"), c.bytes);
        const auto read = TextFile::read(path);
        ASSERT_TRUE(std::holds_alternative<TextFile::Contents>(read)) << c.name;
        const auto& contents = std::get<TextFile::Contents>(read);
        // What a caller has to pass on from read to write. A UTF-8 mark is put back, while UTF-16
        // and UTF-32 files lose theirs, being written as plain UTF-8 from then on.
        const TextFile::ByteOrderMark mark = contents.encoding == Encoding::utf8WithMark
            ? TextFile::ByteOrderMark::utf8
            : TextFile::ByteOrderMark::none;
        EXPECT_EQ(TextFile::write(path, contents.text, contents.lineEnding, mark), std::nullopt);
        // An empty file also has an empty written, and falls to its own bytes, which are empty as
        // well.
        EXPECT_EQ(bytesOf(path), c.written.isEmpty() ? c.bytes : c.written) << c.name;
    }
}

// One stamp is kept throughout and the file is changed around it, so a change that is undone has
// to count as none again.
TEST(TextFileTest, TellsWhetherAFileChangedSinceItsStamp)
{
    const QString path = scratchFile(QStringLiteral("stamped.md"), "# One\n");
    const auto read = TextFile::read(path);
    ASSERT_TRUE(std::holds_alternative<TextFile::Contents>(read));
    const TextFile::FileStamp stamp = *std::get<TextFile::Contents>(read).stamp;
    EXPECT_EQ(TextFile::changeSince(path, stamp), TextFile::FileChange::none);

    // Only the time moves: the same bytes are no change.
    QFile file(path);
    // setFileTime needs an open file, and ReadWrite opens it without emptying it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(TextFile::changeSince(path, stamp), TextFile::FileChange::none);

    const struct {
        const char* name;
        QByteArray bytes;
    } changes[] = {
        {"other bytes of the same size", "# Two\n"},
        {"a longer text", "# One, and more\n"},
        {"nothing at all", ""},
    };
    // "# Two\n" has the same six bytes in number as "# One\n", so the size cannot give it away and
    // the contents have to be compared.
    for (const auto& change : changes) {
        scratchFile(QStringLiteral("stamped.md"), change.bytes);
        EXPECT_EQ(TextFile::changeSince(path, stamp), TextFile::FileChange::changed) << change.name;
    }
    // The same bytes written again, as a program that saves without a change does.
    scratchFile(QStringLiteral("stamped.md"), "# One\n");
    // The time has moved again and three other texts have been there in between, but the bytes
    // match the stamp once more.
    EXPECT_EQ(TextFile::changeSince(path, stamp), TextFile::FileChange::none);

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(TextFile::changeSince(path, stamp), TextFile::FileChange::gone);
    // A folder now has the file's old name: something exists at the path, yet the answer is the
    // same as for nothing.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_EQ(TextFile::changeSince(path, stamp), TextFile::FileChange::gone) << "a folder is no file to overwrite";
}

// Four ways for a path to be unusable, each of which has to give an error with words in it. The
// checks after the loop show that the attempts changed nothing on the way to failing.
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
    // The writer does not make missing folders, not even the first of the three.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("no"))));
    // Nothing is left behind by the failed attempts.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("note")), QStringList());
}

TEST(TextFileTest, ReplacingAFileKeepsItsPermissions)
{
    const QString path = scratchFile(QStringLiteral("private.md"), "old");
    // Narrower than the mode a new file commonly gets, so a replacement made with default
    // permissions would open a private file to others and show below.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(TextFile::write(path, QStringLiteral("new"), LineEnding::lf), std::nullopt);
    EXPECT_EQ(bytesOf(path), QByteArray("new"));
    // The owner, group and other bits; the "user" ones only restate the owner's for us.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Renaming a new file over the link would leave a plain file there and the old text in the target,
// so both are checked: the target has the new bytes and the link is still a link.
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
