/*
 * Drives SafeFileWriter down the roads where it overwrites a file where it stands, and checks the
 * bytes, the alert and what is left on the disk. The first test writes as another user through the
 * fixture. The others build their file with inPlaceFile(), write it with writtenInPlace() and run
 * once along either Road, which decides where the copy of the earlier text is expected. Replaced
 * disk calls stand between the writer and the system for one scope: they record what happens or
 * answer with an error, and otherwise pass on to the real call.
 */
#include "WriterFixtures.h"

#include "platform/SafeFileWriter.h"

#include <QFileInfo>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::WriterFixtures;

// A file written in place: its earlier bytes are kept in a synced copy until the new
// ones are on the disk, and the alert names what is left where.
namespace {

using SystemFileCalls::DiskCalls;

using InPlaceWritingAsAUser = AsAUser;

// Neither folder lets a copy come and go beside the file: mode 0555 refuses new names to its
// owner, and an append-only folder takes new names but lets none be renamed or removed. The copy
// therefore has to lie elsewhere, and the second name has to keep showing the same file.
TEST_F(InPlaceWritingAsAUser, AFileWithTwoNamesInAFolderThatKeepsItsNamesUsesThePrivateFolder)
{
    const QString locked = QDir(folder).filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    // The writing user owns the folder, so it is the mode or the flag that stops them, not
    // somebody else's ownership.
    ASSERT_EQ(::chown(QFile::encodeName(locked).constData(), writer.user, writer.group), 0);
    // Declared outside the cases because the flag has to outlast the lambda that sets it and stay
    // on during the write.
    std::optional<InodeFlag> appendOnly;
    const struct {
        const char* name;
        std::function<bool()> lock;
    } cases[] = {
        {"a folder they may not write", [&] { return ::chmod(QFile::encodeName(locked).constData(), 0555) == 0; }},
        {"an append-only folder", [&] { return appendOnly.emplace(locked, FS_APPEND_FL).isSet(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(locked).filePath(QStringLiteral("note.md"));
        // The second name lies outside the locked folder, so that folder's listing should hold
        // note.md alone.
        const QString other = QDir(folder).filePath(QStringLiteral("other name.md"));
        QFile::remove(path);
        QFile::remove(other);
        ASSERT_TRUE(makeFile(path, textOf(9000, 'o'), 0640));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), writer.user, writer.group), 0);
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        // Taken after the chown and the link, so the facts describe the finished setup. Just the
        // bytes are exchanged below; any other difference after the write fails the comparison.
        std::optional<FileFacts> expected = factsOf(path);
        ASSERT_TRUE(expected);
        // A file system or user that cannot set up this folder skips the case with a message
        // instead of failing the test.
        if (!c.lock()) {
            std::cout << "Not run, the folder cannot be made so here: " << c.name << '\n';
            continue;
        }
        const std::optional<QString> error = writer.write(path, "new text\n");
        // The flag goes first, since Linux refuses a chmod on an append-only folder. Both locks
        // are undone before the checks, because an ASSERT that returns early would otherwise leave
        // a folder whose files cannot be deleted.
        appendOnly.reset();
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0755), 0);
        // Two levels of answer: no value means the child never reported, while an empty string
        // inside means the write succeeded.
        ASSERT_TRUE(error.has_value()) << "the child process finished";
        EXPECT_EQ(*error, QString());
        expected->bytes = "new text\n";
        EXPECT_EQ(factsOf(path), expected) << "the same file, written in place";
        EXPECT_EQ(factsOf(other), expected) << "the other name shows it";
        EXPECT_EQ(entriesOf(locked), QStringList{QStringLiteral("note.md")}) << "nothing is left beside it";
        EXPECT_TRUE(isPrivateTo(SafeFileWriter::earlierVersionsFolder(), writer.user));
        EXPECT_EQ(filesBelow(dataFolder()), QStringList()) << "no earlier version is left";
    }
}

// A file with a second name is written in place beside its copy; one whose rename
// is refused keeps its copy in the private folder.
enum class Road { secondName, refusedRename };

struct InPlaceFile {
    QString folder;
    QString path;
    QByteArray earlier;
};

// The checks here are EXPECT because a gtest ASSERT returns without a value and would not compile
// in this function.
InPlaceFile inPlaceFile(Road road)
{
    const QString folder = freshFolder(QStringLiteral("in place"));
    const QString path = QDir(folder).filePath(QStringLiteral("note.md"));
    const QByteArray earlier = textOf(5000, 'o');
    EXPECT_TRUE(makeFile(path, earlier, 0640));
    if (road == Road::secondName)
        EXPECT_EQ(::link(QFile::encodeName(path).constData(),
                      QFile::encodeName(QDir(folder).filePath(QStringLiteral("other.md"))).constData()),
            0);
    // Empties the private folder of copies from an earlier round, so a test that expects exactly
    // one copy there, or none, counts its own.
    QDir(SafeFileWriter::earlierVersionsFolder()).removeRecursively();
    return InPlaceFile{folder, path, earlier};
}

// writeError() along `road`, the writer's own rename refused where it asks.
QString writtenInPlace(Road road, const QString& path, const QByteArray& bytes)
{
    int renames = 0;
    // Has to live until writeError() has returned; as a temporary it would be gone before the
    // write began.
    const ReplacedRename rename(
        road == Road::refusedRename ? refusingRename(EBUSY, &renames) : SafeFileWriter::Rename());
    return writeError(path, bytes);
}

// The new text is longer than the old, 20000 against 5000, so room has to be found first. A
// reservation that also grew the file would show a size of 20000 at the first write, with NUL
// bytes after the first 5000.
TEST(InPlaceWriting, TheRoomIsReservedWithoutChangingTheFile)
{
    for (const Road road : {Road::secondName, Road::refusedRename}) {
        SCOPED_TRACE(road == Road::secondName ? "a second name" : "a refused rename");
        const InPlaceFile file = inPlaceFile(road);
        // What the file is when the first of the new bytes reaches it.
        std::optional<qint64> sizeBeforeWriting;
        QByteArray bytesBeforeWriting;
        const ReplacedDiskCalls calls(DiskCalls{
            .pwrite =
                [&](int descriptor, const void* bytes, size_t size, off_t offset) {
                    // The empty optional marks the first write to the file itself; writes to the
                    // copy pass by unrecorded. If fstat fails it stays empty, and the size check
                    // below fails.
                    if (!sizeBeforeWriting && isFileAt(descriptor, file.path)) {
                        struct stat status { };
                        if (::fstat(descriptor, &status) == 0)
                            sizeBeforeWriting = status.st_size;
                        bytesBeforeWriting = bytesOf(file.path);
                    }
                    return ::pwrite(descriptor, bytes, size, offset);
                },
        });
        EXPECT_EQ(writtenInPlace(road, file.path, textOf(20000, 'n')), QString());
        EXPECT_EQ(sizeBeforeWriting, qint64(file.earlier.size()));
        EXPECT_EQ(bytesBeforeWriting, file.earlier) << "no NUL bytes after the earlier text";
        EXPECT_EQ(bytesOf(file.path), textOf(20000, 'n'));
    }
}

TEST(InPlaceWriting, TheCopyOfTheEarlierVersionAndItsFolderAreSyncedBeforeTheFileIsTouched)
{
    for (const Road road : {Road::secondName, Road::refusedRename}) {
        SCOPED_TRACE(road == Road::secondName ? "a second name" : "a refused rename");
        const InPlaceFile file = inPlaceFile(road);
        const QString copyFolder = road == Road::secondName ? file.folder : SafeFileWriter::earlierVersionsFolder();
        QStringList steps;
        const ReplacedDiskCalls calls(DiskCalls{
            .pwrite =
                [&](int descriptor, const void* bytes, size_t size, off_t offset) {
                    // Long texts may take several writes, so the file is noted once; the order of
                    // the first write is what counts.
                    if (isFileAt(descriptor, file.path) && !steps.contains(QStringLiteral("the file written")))
                        steps << QStringLiteral("the file written");
                    return ::pwrite(descriptor, bytes, size, offset);
                },
            .fsync =
                [&](int descriptor) {
                    // The path is resolved at each sync, not beforehand: inPlaceFile() removed the
                    // private folder, and canonicalFilePath() is empty for a path that does not
                    // exist.
                    if (pathOf(descriptor) == QFileInfo(copyFolder).canonicalFilePath())
                        steps << QStringLiteral("the copy's folder synced");
                    return ::fsync(descriptor);
                },
        });
        EXPECT_EQ(writtenInPlace(road, file.path, "new text\n"), QString());
        // Compares the whole list, so a write before the sync, a missing sync or a second one
        // fails.
        EXPECT_EQ(steps, (QStringList{QStringLiteral("the copy's folder synced"), QStringLiteral("the file written")}));
    }
}

// The copy of the earlier version that stays, and the sentence naming it.
QString keptIn(const QString& reason, const QString& copy)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the reason would stay
    // as it is.
    return QStringLiteral("The file could not be written completely (%1). Its earlier text is kept in “%2”.")
        .arg(reason, copy);
}

TEST(InPlaceWriting, WhereTheDiskMayNotHoldTheFileTheCopyOfItsEarlierVersionStaysAndIsNamed)
{
    const struct {
        const char* name;
        int error;
        bool failsTheSync; // else every write of the file fails
    } cases[] = {
        // Linux reports a failed writeback once: the sync after the earlier bytes are
        // written back may answer 0 though they never reach the disk.
        {"an I/O error from the sync", EIO, true},
        {"an I/O error from a write", EIO, false},
        {"the new bytes and the earlier ones both refused", ENOSPC, false},
    };
    for (const Road road : {Road::secondName, Road::refusedRename}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(road == Road::secondName ? "a second name" : "a refused rename");
            const InPlaceFile file = inPlaceFile(road);
            // Makes the failure happen once. Later syncs reach the system and may answer 0, which
            // must not persuade the writer to drop the copy.
            bool failed = false;
            DiskCalls calls;
            if (c.failsTheSync) {
                calls.fsync = [&](int descriptor) {
                    if (!failed && isFileAt(descriptor, file.path)) {
                        failed = true;
                        errno = c.error;
                        return -1;
                    }
                    return ::fsync(descriptor);
                };
            } else {
                // Refuses every write to the file, the one that would put the earlier text back
                // included, while writes to the copy go through.
                calls.pwrite = [&](int descriptor, const void* bytes, size_t size, off_t offset) -> ssize_t {
                    if (isFileAt(descriptor, file.path)) {
                        errno = c.error;
                        return -1;
                    }
                    return ::pwrite(descriptor, bytes, size, offset);
                };
            }
            QString error;
            {
                const ReplacedDiskCalls failing(std::move(calls));
                error = writtenInPlace(road, file.path, textOf(9000, 'n'));
            }
            const QString copyFolder = road == Road::secondName ? file.folder : SafeFileWriter::earlierVersionsFolder();
            // The dot at the end picks out the copy: "note.md" and "other.md" do not contain
            // "note.md.", so one entry should remain.
            const QStringList copies = entriesOf(copyFolder).filter(QStringLiteral("note.md."));
            ASSERT_EQ(copies.size(), 1) << entriesOf(copyFolder).join(u' ').toStdString();
            const QString copy = QDir(copyFolder).filePath(copies.front());
            // A copy beside the file is named by its bare file name, one in the private folder by
            // its full path, since the reader would not know where to look.
            EXPECT_EQ(error, keptIn(reasonText(c.error), road == Road::secondName ? copies.front() : copy));
            EXPECT_EQ(bytesOf(copy), file.earlier);
            // After a failed sync the new bytes had been written, so this shows that the earlier
            // ones were put back. After refused writes nothing had reached the file.
            EXPECT_EQ(bytesOf(file.path), file.earlier);
            QFile::remove(copy);
        }
    }
}

TEST(InPlaceWriting, WithoutRoomForTheCopyOfItsEarlierVersionTheFileIsUntouchedAndTheAlertSaysSo)
{
    for (const Road road : {Road::secondName, Road::refusedRename}) {
        SCOPED_TRACE(road == Road::secondName ? "a second name" : "a refused rename");
        const InPlaceFile file = inPlaceFile(road);
        const std::optional<FileFacts> before = factsOf(file.path);
        const QStringList entries = entriesOf(file.folder);
        const QString copyFolder = road == Road::secondName ? file.folder : SafeFileWriter::earlierVersionsFolder();
        // The disk the copy goes to is full; the file's own may not be.
        QString error;
        {
            const ReplacedDiskCalls full(DiskCalls{
                .pwrite = [&](int descriptor, const void* bytes, size_t size, off_t offset) -> ssize_t {
                    // Along the second-name road the file lies in the copy's folder too, so it has
                    // to be excluded by name; otherwise its own writes would fail as well.
                    if (QFileInfo(pathOf(descriptor)).path() == QFileInfo(copyFolder).canonicalFilePath()
                        && !isFileAt(descriptor, file.path)) {
                        errno = ENOSPC;
                        return -1;
                    }
                    return ::pwrite(descriptor, bytes, size, offset);
                },
            });
            error = writtenInPlace(road, file.path, textOf(9000, 'n'));
        }
        // Names the folder rather than a copy, as there is no copy to point to, and gives the
        // reason the disk reported.
        EXPECT_EQ(error,
            QStringLiteral("The file could not be written in place: no copy of its earlier version could be kept in "
                           "“%1” (%2).")
                .arg(copyFolder, reasonText(ENOSPC)));
        // Compares all recorded facts, not just the text, with those taken before the attempt.
        EXPECT_EQ(factsOf(file.path), before);
        EXPECT_EQ(entriesOf(file.folder), entries) << "nothing is left beside it";
        EXPECT_EQ(filesBelow(dataFolder()), QStringList()) << "no earlier version is left";
    }
}

} // namespace
