/*
 * Makes the rename that would put the new text in place fail, by a hook, by permissions or by a
 * real mount or folder flag, and checks what becomes of the file. The tests on the AsAUser fixture
 * write in a child process, where permission bits bind as they would not bind root, and the result
 * comes back as a string. Facts taken before the write, with at most the bytes changed, are what
 * the file must match afterwards; the folder and the data folder are then searched for leftovers.
 */
#include "WriterFixtures.h"

#include "platform/SafeFileWriter.h"

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::WriterFixtures;

// Where a folder or a mount refuses to have the file replaced, the file is written
// in place, its earlier version kept meanwhile in the user's own private folder.
namespace {

using RefusedReplacementAsAUser = AsAUser;

TEST_F(RefusedReplacementAsAUser, ARefusedRenameWritesTheFileInPlace)
{
    const struct {
        const char* name;
        int error;
    } cases[] = {
        {"a folder that lets no name go (append-only, or a security module)", EPERM},
        {"a file that is a mount point", EBUSY},
        {"a file on a mount of its own", EXDEV},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Far longer than the new text, so an in-place write that did not also cut the file would
        // leave old bytes at its end.
        const QString path = writersFile(QStringLiteral("note.md"), textOf(9000, 'o'));
        std::optional<FileFacts> expected = factsOf(path);
        ASSERT_TRUE(expected);
        // Just the bytes are changed: a difference in anything else FileFacts compares fails the
        // test.
        expected->bytes = "new text\n";
        const std::optional<QString> answer = writer.run([&] {
            int renames = 0;
            SafeFileWriter::setRename(refusingRename(c.error, &renames));
            const QString error = writeError(path, "new text\n");
            // The counter is raised in the child's memory, which the test cannot see, so the count
            // travels back in the answer.
            return QStringLiteral("%1 rename(s); %2").arg(renames).arg(error);
        });
        ASSERT_TRUE(answer.has_value()) << "the child process finished";
        // One refusal is enough to turn to writing in place, and nothing after the semicolon means
        // no error.
        EXPECT_EQ(*answer, QStringLiteral("1 rename(s); "));
        EXPECT_EQ(factsOf(path), expected) << "the same file, written in place";
        EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("note.md")}) << "nothing is left beside it";
        EXPECT_TRUE(isPrivateTo(SafeFileWriter::earlierVersionsFolder(), writer.user));
        EXPECT_EQ(filesBelow(dataFolder()), QStringList()) << "no earlier version is left";
    }
}

TEST_F(RefusedReplacementAsAUser, ACopyBesideTheFileThatCannotBeRemovedIsNamed)
{
    const QString path = writersFile(QStringLiteral("note.md"), "old text\n");
    std::optional<FileFacts> expected = factsOf(path);
    ASSERT_TRUE(expected);
    expected->bytes = "new text\n";

    // As an append-only folder the system did not say it was: the rename is refused
    // and the copy made for it cannot be removed either.
    const std::optional<QString> error = writer.run([&] {
        // By the time of the rename the copy is already in the folder. Taking away the folder's
        // write bit now blocks the copy's removal but not writing to note.md, which changes no
        // name in the folder.
        SafeFileWriter::setRename([&](const char*, const char*, unsigned) {
            ::chmod(QFile::encodeName(folder).constData(), 0555);
            // Set after chmod, which may set errno itself.
            errno = EPERM;
            return -1;
        });
        return writeError(path, "new text\n");
    });
    // Put back before the other checks, as a failed ASSERT ends the test at once and would leave
    // the folder read-only.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_TRUE(error.has_value()) << "the child process finished";
    // The copy's whole name is not known beforehand: it is found by this part and then used to
    // build the expected message.
    const QStringList left = entriesOf(folder).filter(QStringLiteral(".note.md."));
    ASSERT_EQ(left.size(), 1) << entriesOf(folder).join(u' ').toStdString();
    EXPECT_EQ(*error,
        QStringLiteral("The file was written, but a copy made beside it could not be removed: “%1” (%2).")
            .arg(left.front(), reasonText(EACCES)));
    EXPECT_EQ(factsOf(path), expected) << "the same file, written in place";
    EXPECT_EQ(filesBelow(dataFolder()), QStringList()) << "no earlier version is left";
}

// Both ways are closed: the folder takes no copy beside the file, and the data folder takes no
// earlier version. A write in place that broke off halfway would then lose the old text, so it
// must not begin.
TEST_F(RefusedReplacementAsAUser, WithoutAPrivateFolderForItsEarlierVersionTheFileStaysAsItWas)
{
    const QString path = writersFile(QStringLiteral("note.md"), "old text\n");
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // A data folder the writer may not add to.
    ASSERT_EQ(::chmod(QFile::encodeName(dataFolder()).constData(), 0555), 0);
    const std::optional<FileFacts> before = factsOf(path);

    const std::optional<QString> error = writer.write(path, "new text\n");
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dataFolder()).constData(), 0755), 0);
    ASSERT_TRUE(error.has_value()) << "the child process finished";
    EXPECT_EQ(*error,
        QStringLiteral("The file could not be written in place: no copy of its earlier version could be kept in "
                       "“%1” (%2).")
            .arg(SafeFileWriter::earlierVersionsFolder(), reasonText(EACCES)));
    EXPECT_EQ(factsOf(path), before);
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("note.md")});
    EXPECT_EQ(filesBelow(dataFolder()), QStringList());
}

// ---- real mounts and folder flags, which only root can make -------------------

TEST(RefusedReplacement, ABindMountedFileIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can mount a file";
    const QString folder = freshFolder(QStringLiteral("mounted"));
    // In a folder of its own, so that the mount's folder lists note.md alone.
    const QString source = QDir(freshFolder(QStringLiteral("elsewhere"))).filePath(QStringLiteral("source.md"));
    const QString path = QDir(folder).filePath(QStringLiteral("note.md"));
    ASSERT_TRUE(makeFile(source, textOf(9000, 'o'), 0640));
    // A file can be mounted only over an existing one, so the name is filled first.
    ASSERT_TRUE(makeFile(path, "the file below the mount\n", 0640));
    const BindMount mount(source, path);
    if (!mount.isMounted())
        GTEST_SKIP() << "a file cannot be bind-mounted here: " << mount.failure().toStdString();
    // Taken from the source, as both names lead to one file while the mount stands: what is
    // written through note.md has to show here.
    std::optional<FileFacts> expected = factsOf(source);
    ASSERT_TRUE(expected);

    // First shorter than the old text, then longer, so the file is both cut and grown in place.
    // The other expected facts carry over from one pass to the next.
    for (const QByteArray& text : {QByteArray("new text\n"), textOf(20000, 'n')}) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(writeError(path, text), QString());
        expected->bytes = text;
        EXPECT_EQ(factsOf(source), expected) << "the mounted file, written in place";
        EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("note.md")}) << "nothing is left beside it";
        EXPECT_EQ(filesBelow(dataFolder()), QStringList()) << "no earlier version is left";
    }
}

// Root passes permission bits but not this flag: names can be added to an append-only folder, yet
// not renamed or removed. A copy made there would have to stay, so the writer must find out before
// it makes one.
TEST(RefusedReplacement, AnAppendOnlyFolderGetsNoCopyItCouldNotLetGo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder append-only";
    const QString folder = freshFolder(QStringLiteral("append-only"));
    const QString path = QDir(folder).filePath(QStringLiteral("note.md"));
    const QString newPath = QDir(folder).filePath(QStringLiteral("new.md"));
    ASSERT_TRUE(makeFile(path, textOf(9000, 'o'), 0640));
    std::optional<FileFacts> expected = factsOf(path);
    ASSERT_TRUE(expected);
    const InodeFlag appendOnly(folder, FS_APPEND_FL);
    if (!appendOnly.isSet())
        GTEST_SKIP() << "the file system has no append-only folders: " << appendOnly.failure().toStdString();

    // The flag is on the folder and not on note.md, which can still be cut and written.
    EXPECT_EQ(writeError(path, "new text\n"), QString());
    expected->bytes = "new text\n";
    EXPECT_EQ(factsOf(path), expected) << "the same file, written in place";
    // A new file would need its copy renamed, which the folder refuses.
    EXPECT_EQ(writeError(newPath, "new text\n"),
        QStringLiteral("The folder it belongs in is append-only: a new file cannot be put there safely (%1).")
            .arg(reasonText(EPERM)));
    EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("note.md")}) << "nothing is left beside it";
    EXPECT_EQ(filesBelow(dataFolder()), QStringList()) << "no earlier version is left";
}

} // namespace
