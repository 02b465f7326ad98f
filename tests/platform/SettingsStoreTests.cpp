/*
 * Drives the settings store against its real file in a scratch home: values go in through
 * setValue, and readAgain makes the store take its state from the file, which separates what was
 * saved from what is held for this run. Damaged files, a FIFO, a second process and a full disk
 * each stand in the way of a write, and the tests pin down both the bytes on disk and the values
 * still answered. The JSON format beneath the store is tested by itself at the end, without a
 * file.
 */
#include "platform/JsonSettingsFormat.h"
#include "platform/SettingsStore.h"

#include "FileSystemFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

using namespace BorvaneMarkdown;
using FileSystemFixtures::bytesOf;

namespace {

// One setting of every kind the store keeps, under names the program uses.
const std::pair<QString, QVariant> everyKind[] = {
    {QStringLiteral("BorvaneMarkdown.vimKeys"), true},
    {QStringLiteral("BorvaneMarkdown.fontSize"), 17.5},
    {QStringLiteral("BorvaneMarkdown.defaultView"), QStringLiteral("source")},
    {QStringLiteral("BorvaneMarkdown.recentDirectories"), QStringList{QStringLiteral("/a"), QStringLiteral("/b")}},
    {QStringLiteral("BorvaneMarkdownMainWindow"), QByteArray("\x01\x00\xff", 3)},
};

void storeEveryKind()
{
    for (const auto& [key, value] : everyKind)
        SettingsStore::setValue(key, value);
}

void expectEveryKind()
{
    for (const auto& [key, value] : everyKind) {
        // The type is compared apart from the value, since QVariant's == converts between numbers:
        // an int 3 equals a double 3.0.
        EXPECT_EQ(SettingsStore::value(key).typeId(), value.typeId()) << key.toStdString();
        EXPECT_EQ(SettingsStore::value(key), value) << key.toStdString();
    }
}

// The name the store is expected to give its copy of a file it cannot parse, beside the settings
// file.
QString unreadableCopy()
{
    return SettingsStore::filePath() + QStringLiteral(".unreadable");
}

const QString minimapVisible = QStringLiteral("BorvaneMarkdown.minimapVisible");

} // namespace

TEST(SettingsStore, LivesInTheIsolatedConfigFolder)
{
    EXPECT_TRUE(SettingsStore::filePath().startsWith(TestSupport::scratchHome()));
    EXPECT_TRUE(SettingsStore::filePath().endsWith(QStringLiteral("/BorvaneMarkdown/settings.json")));
}

// Checked once as set and once after readAgain. The first pass could be answered from memory; the
// second needs the file to hold every type, the byte array included.
TEST(SettingsStore, ValuesReadBackWithTheirTypesAndReachTheFileAtOnce)
{
    storeEveryKind();
    expectEveryKind();

    // The file is parsed here without the store, so a wrong form that the store would write and
    // read back alike still shows.
    const QJsonObject stored = QJsonDocument::fromJson(bytesOf(SettingsStore::filePath())).object();
    EXPECT_TRUE(stored.value(QStringLiteral("BorvaneMarkdown.vimKeys")).isBool());
    EXPECT_EQ(stored.value(QStringLiteral("BorvaneMarkdown.defaultView")).toString(), QStringLiteral("source"));
    EXPECT_TRUE(stored.value(QStringLiteral("BorvaneMarkdown.recentDirectories")).isArray());
    SettingsStore::readAgain();
    expectEveryKind();

    SettingsStore::remove(QStringLiteral("BorvaneMarkdown.vimKeys"));
    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("BorvaneMarkdown.vimKeys")));
    EXPECT_FALSE(SettingsStore::value(QStringLiteral("BorvaneMarkdown.vimKeys")).isValid());
    // A removal that was made in memory alone would bring vimKeys back here. fontSize shows that
    // the rest of the file outlived it.
    SettingsStore::readAgain();
    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("BorvaneMarkdown.vimKeys")));
    EXPECT_TRUE(SettingsStore::contains(QStringLiteral("BorvaneMarkdown.fontSize")));
}

// A second instance (a self-test run, a window that did not hand over) writes the
// same file: neither drops nor reverts what the other wrote.
TEST(SettingsStore, AnotherInstancesWritesAreKept)
{
    // The test's own process now holds 15.0, while the child will put 21.0 in the file.
    SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.fontSize"), 15.0);
    const std::optional<QString> other = FileSystemFixtures::inChildProcess([] {
        // The child begins with the values its parent held, so it takes the file's state before it
        // writes.
        SettingsStore::readAgain();
        SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.fontSize"), 21.0);
        SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.vimKeys"), true);
        return QStringLiteral("written");
    });
    ASSERT_EQ(other, QStringLiteral("written"));

    // No readAgain comes before this write, so setValue itself has to join its one change to what
    // the file holds now. Writing out all of memory would put 15.0 back and drop vimKeys.
    SettingsStore::setValue(minimapVisible, false);

    // Asked before readAgain: the write has also brought the other process's 21.0 into memory.
    EXPECT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.fontSize")), QVariant(21.0));
    SettingsStore::readAgain();
    EXPECT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.fontSize")), QVariant(21.0));
    EXPECT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.vimKeys")), QVariant(true));
    EXPECT_EQ(SettingsStore::value(minimapVisible), QVariant(false));
}

TEST(SettingsStore, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty)
{
    // The first setting is complete and the fault comes after it, so a parser that kept what it
    // had read so far would give 15. The store has to refuse the whole file instead.
    const QByteArray broken = "{ \"BorvaneMarkdown.fontSize\": 15, oops";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsStore::filePath()).path()));
    ASSERT_TRUE(FileSystemFixtures::makeFile(SettingsStore::filePath(), broken));
    SettingsStore::readAgain();

    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("BorvaneMarkdown.fontSize")));
    EXPECT_EQ(bytesOf(unreadableCopy()), broken);

    // This write puts a good file in the broken one's place. The copy must outlast it, being all
    // that is left of the old settings.
    SettingsStore::setValue(minimapVisible, true);
    EXPECT_EQ(bytesOf(unreadableCopy()), broken);
    SettingsStore::readAgain();
    EXPECT_EQ(SettingsStore::value(minimapVisible), QVariant(true));
    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("BorvaneMarkdown.fontSize")));
}

TEST(SettingsStore, AnUnreadableFileThatCannotBeKeptAsideIsNotWrittenOver)
{
    const QByteArray broken = "{ \"BorvaneMarkdown.fontSize\": 15, oops";
    // mkpath makes the parent folders too, so the settings file can be made right after it.
    ASSERT_TRUE(QDir().mkpath(unreadableCopy())); // a folder in the copy's way
    ASSERT_TRUE(FileSystemFixtures::makeFile(SettingsStore::filePath(), broken));
    SettingsStore::readAgain();

    SettingsStore::setValue(minimapVisible, true);

    // With no copy kept, the broken file is the sole record of the old settings, so the change
    // stays in memory and the file keeps its bytes.
    EXPECT_EQ(bytesOf(SettingsStore::filePath()), broken);
    EXPECT_EQ(SettingsStore::value(minimapVisible), QVariant(true)); // for this run
}

// Opening a FIFO for reading blocks until a writer comes, which would hang the program at its
// start or at a change of setting. Both the read and the write are tried here.
TEST(SettingsStore, AFifoInTheFilesPlaceIsNeitherWaitedOnNorWrittenOver)
{
    const QString path = SettingsStore::filePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    bool waited = false;
    {
        FileSystemFixtures::FifoUnblocker unblocker(path);
        SettingsStore::readAgain();
        EXPECT_FALSE(SettingsStore::contains(minimapVisible));
        SettingsStore::setValue(minimapVisible, true);
        // Asked while the unblocker still exists, as it ends with this block, and kept for the
        // check below.
        waited = unblocker.fired();
    }
    EXPECT_FALSE(waited) << "waited on the FIFO";
    EXPECT_EQ(SettingsStore::value(minimapVisible), QVariant(true)); // for this run
    // Something is still there and it is no regular file, so nothing was renamed over the FIFO.
    EXPECT_TRUE(QFileInfo(path).exists() && !QFileInfo(path).isFile()) << "the FIFO was replaced";
    ::unlink(QFile::encodeName(path).constData());
}

// The configuration folder on a disk that has room for a lock file but not for
// the settings.
class SettingsOnAFullDisk : public ::testing::Test {
protected:
    // The order matters: the disk is mounted before the first setting is stored, the settings are
    // written while there is room, and the filler comes last. Filled earlier, the disk could not
    // take the file whose survival is tested.
    void SetUp() override
    {
        m_disk.emplace(m_folder, 256 * 1024);
        if (!m_disk->isMounted())
            GTEST_SKIP() << "no tmpfs could be mounted: " << m_disk->failure().toStdString();
        storeEveryKind();
        // More than the room left, as a real list of recent folders soon is.
        QStringList folders;
        // The paths alone come to 3890 characters, below 4096. Eight spaces, two quotes, a comma
        // and a line break about each bring the list to some 5090 bytes.
        for (int i = 0; i < 100; ++i)
            folders.append(QStringLiteral("/home/someone/Documents/notes/folder-%1").arg(i));
        SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.recentDirectories"), folders);
        SettingsStore::setValue(minimapVisible, true);
        m_before = bytesOf(SettingsStore::filePath());
        // Guards the set-up: a file of 4096 bytes or less might fit in the room left, and the
        // writes meant to fail would succeed.
        ASSERT_GT(m_before.size(), 4096);
        ASSERT_TRUE(FileSystemFixtures::fillUp(m_folder, filler, 4096));
    }

    // Has to lie above the store's file, or filling the disk would not touch the settings.
    const QString m_folder = TestSupport::scratchHome() + QStringLiteral("/config");
    const QString filler = QStringLiteral("filler");
    // Empty until SetUp, where a mount that fails can still skip the test.
    std::optional<FileSystemFixtures::SmallFileSystem> m_disk;
    QByteArray m_before;
};

TEST_F(SettingsOnAFullDisk, AChangeAndAQuitLeaveTheFileAsItWas)
{
    // The write fails but the value is kept in memory, so the window goes on with what the user
    // chose.
    SettingsStore::setValue(minimapVisible, false);
    EXPECT_EQ(bytesOf(SettingsStore::filePath()), m_before);
    EXPECT_EQ(SettingsStore::value(minimapVisible), QVariant(false)); // for this run
    // What a window writes as it closes.
    SettingsStore::setValue(QStringLiteral("BorvaneMarkdownMainWindow"), QByteArray("frame"));
    EXPECT_EQ(bytesOf(SettingsStore::filePath()), m_before);
    // Neither a half-written copy nor the lock is left.
    EXPECT_EQ(FileSystemFixtures::entriesOf(QFileInfo(SettingsStore::filePath()).path()),
              QStringList{QStringLiteral("settings.json")});

    // Drops both unsaved changes: minimapVisible is true again, as SetUp stored it, and the
    // window's bytes are those of everyKind and not "frame".
    SettingsStore::readAgain();
    EXPECT_EQ(SettingsStore::value(minimapVisible), QVariant(true));
    EXPECT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.recentDirectories")).toStringList().size(), 100);
    for (const auto& [key, value] : everyKind) {
        // Left out because SetUp stored a hundred folders over the two in everyKind.
        if (key != QStringLiteral("BorvaneMarkdown.recentDirectories"))
            EXPECT_EQ(SettingsStore::value(key), value) << key.toStdString();
    }
}

// The store has to remember which change did not reach the file. At the next write the file still
// says true for minimapVisible, and taking that as newer would lose the false set here.
TEST_F(SettingsOnAFullDisk, AChangeWithoutRoomReachesTheFileWithTheNextWrite)
{
    SettingsStore::setValue(minimapVisible, false);
    ASSERT_TRUE(QFile::remove(QDir(m_folder).filePath(filler)));

    // A different key, so minimapVisible can reach the file only as a change carried over.
    SettingsStore::setValue(QStringLiteral("BorvaneMarkdown.fontSize"), 12.0);

    SettingsStore::readAgain();
    EXPECT_EQ(SettingsStore::value(minimapVisible), QVariant(false));
    EXPECT_EQ(SettingsStore::value(QStringLiteral("BorvaneMarkdown.fontSize")), QVariant(12.0));
}

TEST(JsonSettingsFormat, RoundTripsEveryStoredKind)
{
    QVariantMap written;
    written.insert(QStringLiteral("flag"), false);
    // JSON has one kind of number, so the count is read back as a double below and its type is not
    // asked for.
    written.insert(QStringLiteral("count"), 3);
    written.insert(QStringLiteral("ratio"), 0.25);
    written.insert(QStringLiteral("name"), QStringLiteral("Grüß \"dich\""));
    written.insert(QStringLiteral("list"), QStringList{QStringLiteral("x"), QStringLiteral("y")});
    written.insert(QStringLiteral("empty list"), QStringList{});
    // The length is given because the bytes begin with a zero, where a plain C string would end:
    // two bytes and the eight letters make 10.
    written.insert(QStringLiteral("bytes"), QByteArray("\0\x01geometry", 10));

    const std::optional<QVariantMap> read = JsonSettingsFormat::valuesOf(JsonSettingsFormat::bytesOf(written));
    ASSERT_TRUE(read);

    EXPECT_EQ(read->value(QStringLiteral("flag")).typeId(), QMetaType::Bool);
    EXPECT_EQ(read->value(QStringLiteral("count")).toDouble(), 3);
    EXPECT_EQ(read->value(QStringLiteral("ratio")).toDouble(), 0.25);
    EXPECT_EQ(read->value(QStringLiteral("name")).toString(), QStringLiteral("Grüß \"dich\""));
    EXPECT_EQ(read->value(QStringLiteral("list")).toStringList(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(read->value(QStringLiteral("empty list")).toStringList(), QStringList{});
    EXPECT_EQ(read->value(QStringLiteral("bytes")).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(read->value(QStringLiteral("bytes")).toByteArray(), QByteArray("\0\x01geometry", 10));
}

// The file as the store has always written it: it reads, and the same values give
// the same bytes back.
TEST(JsonSettingsFormat, AStoredFileReadsAndIsWrittenByteForByte)
{
    const QByteArray stored = "{\n"
                              "    \"BorvaneMarkdown.fontSize\": 17.5,\n"
                              "    \"BorvaneMarkdown.recentDirectories\": [\n"
                              "        \"/a\"\n"
                              "    ],\n"
                              "    \"BorvaneMarkdown.vimKeys\": true,\n"
                              "    \"BorvaneMarkdownMainWindow\": {\n"
                              "        \"base64\": \"AQD/\"\n"
                              "    }\n"
                              "}\n";
    // The keys stand in QVariantMap's sorted order, with "." before "M", so the same map gives the
    // same order back. Indents and the last line break count too, as the comparison is of bytes.
    const std::optional<QVariantMap> values = JsonSettingsFormat::valuesOf(stored);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->value(QStringLiteral("BorvaneMarkdown.recentDirectories")), QVariant(QStringList{QStringLiteral("/a")}));
    // The object with the one key "base64" is how bytes are told from text: AQD/ stands for the
    // three bytes 01 00 FF.
    EXPECT_EQ(values->value(QStringLiteral("BorvaneMarkdownMainWindow")), QVariant(QByteArray("\x01\x00\xff", 3)));
    EXPECT_EQ(JsonSettingsFormat::bytesOf(*values), stored);
}

// A blank file is an empty set of settings, not a damaged one. An array or a string is sound JSON
// but holds no keys, so it counts as unreadable like the broken text does.
TEST(JsonSettingsFormat, OnlyAJsonObjectOrABlankFileReads)
{
    EXPECT_EQ(JsonSettingsFormat::valuesOf(""), QVariantMap{});
    EXPECT_EQ(JsonSettingsFormat::valuesOf(" \n"), QVariantMap{});
    for (const QByteArray& unreadable : {QByteArray("{ \"a\": 1, oops"), QByteArray("[1, 2]"), QByteArray("\"text\"")})
        EXPECT_FALSE(JsonSettingsFormat::valuesOf(unreadable)) << unreadable.toStdString();
}
