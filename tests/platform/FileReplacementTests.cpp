/*
 * Saves files under conditions where a plain replacement would fail or lose something, and
 * compares what is on disk before and after. Each test prepares a file in a folder of its own,
 * records its facts (bytes, owner, group, mode, attributes, inode), saves new text and checks the
 * error text, the facts and often the folder's entries. An empty error string means the save
 * succeeded. Where a save runs in a child process, an empty optional means instead that the child
 * did not finish.
 */
#include "WriterFixtures.h"

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::WriterFixtures;

namespace {

// In every row the limit lies between the two sizes, as in 5000 < 8192 < 9000: the old file fits
// under it and the new text does not, so the save must fail partway.
struct FullDiskCase {
    const char* name;
    qsizetype oldSize; // -1: no file yet
    qsizetype newSize;
    rlim_t limit;
    // True adds a second hard link to the same file.
    bool secondName;
};

// A file-size limit on the process plays the part of the full disk, which is why the expected
// reason is EFBIG's and not ENOSPC's.
TEST(FileReplacement, AFullDiskLeavesTheFileAsItWasAndSaysWhy)
{
    const FullDiskCase cases[] = {
        // Under 16 KB a buffered writer keeps the bytes until it commits.
        {"a small file", 5000, 9000, 8192, false},
        {"a large file", 20000, 100000, 65536, false},
        {"a small file with a second name", 5000, 9000, 8192, true},
        {"a large file with a second name", 20000, 100000, 65536, true},
        {"a new file", -1, 9000, 8192, false},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = freshFolder(QStringLiteral("full"));
        const QString path = QDir(folder).filePath(QStringLiteral("note.md"));
        const QString other = QDir(folder).filePath(QStringLiteral("other name.md"));
        if (c.oldSize >= 0)
            ASSERT_TRUE(makeFile(path, textOf(c.oldSize, 'o'), 0640));
        if (c.secondName)
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        const std::optional<FileFacts> before = factsOf(path);
        // Taken after the link is made, so the second name counts among the entries that must
        // remain.
        const QStringList entries = entriesOf(folder);

        // In a child process, so that the limit reaches no other file of the tests.
        const std::optional<QString> error = inChildProcess([&] {
            const FileSizeLimit limit(c.limit);
            // If the limit could not be set, the answer lacks the EFBIG reason and the check below
            // fails, so an unlimited write cannot pass for a full disk.
            return limit.isActive() ? writeError(path, textOf(c.newSize, 'n')) : QStringLiteral("no limit");
        });
        ASSERT_TRUE(error.has_value()) << "the child process finished";
        EXPECT_TRUE(error->contains(reasonText(EFBIG))) << error->toStdString();
        // Comparing the optionals whole covers the new file too: there was none before, and there
        // must be none after the failed save.
        EXPECT_EQ(factsOf(path), before);
        if (c.secondName)
            EXPECT_EQ(factsOf(other), before) << "the second name shows the same file";
        EXPECT_EQ(entriesOf(folder), entries) << "nothing is left behind";
    }
}

TEST(FileReplacement, AReplacedFileKeepsItsGroupModeAclAndAttributes)
{
    // Without root, a user may give a file only to a group they belong to, so the test needs a
    // second one.
    const std::optional<gid_t> group = secondGroupOfMine();
    if (!group)
        GTEST_SKIP() << "this user belongs to no second group";
    const QString path = QDir(freshFolder(QStringLiteral("kept"))).filePath(QStringLiteral("private notes.md"));
    ASSERT_TRUE(makeFile(path, "old text\n", 0640));
    // An owner of -1 tells chown to leave the owner as it is.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), *group), 0);
    if (!setAttribute(path, "user.note", "from the user"))
        GTEST_SKIP() << "the file system takes no extended attributes: " << reasonText(errno).toStdString();
    // The ACL lets one other user read; the owning group may not, as the mode shows.
    const bool hasAcl = setAttribute(path, "system.posix_acl_access", aclGrantingRead(65534));
    if (!hasAcl)
        std::cout << "The file system takes no ACL; the attribute alone is checked.\n";
    const std::optional<FileFacts> before = factsOf(path);
    ASSERT_TRUE(before);
    // Setting an ACL can alter the mode's group bits. The mode is therefore pinned down here, so
    // that 0640 after the save means it was kept.
    ASSERT_EQ(before->mode, 0640u);
    ASSERT_EQ(before->attributes.count("system.posix_acl_access"), hasAcl ? 1u : 0u);

    EXPECT_EQ(writeError(path, "new text\n"), QString());
    // Compared field by field, because a replaced file has a new inode and the facts as a whole
    // would differ.
    std::optional<FileFacts> after = factsOf(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->bytes, QByteArray("new text\n"));
    EXPECT_EQ(after->owner, before->owner);
    EXPECT_EQ(after->group, *group);
    EXPECT_EQ(after->mode, 0640u);
    EXPECT_EQ(after->attributes, before->attributes);
}

// A file newly made by root belongs to root, so another user's ownership survives a replacement
// only if it is set again on the new file.
TEST(FileReplacement, SavingAsRootKeepsAnotherUsersOwnership)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can save a file of another user";
    const std::optional<gid_t> nogroup = groupNamed("nogroup");
    const passwd* nobody = ::getpwnam("nobody");
    if (!nogroup || !nobody)
        GTEST_SKIP() << "the system has no user nobody or no group nogroup";
    const QString path = QDir(freshFolder(QStringLiteral("theirs"))).filePath(QStringLiteral("their notes.md"));
    ASSERT_TRUE(makeFile(path, "their text\n", 0640));
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, *nogroup), 0);

    EXPECT_EQ(writeError(path, "edited by root\n"), QString());
    const std::optional<FileFacts> after = factsOf(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->bytes, QByteArray("edited by root\n"));
    EXPECT_EQ(after->owner, nobody->pw_uid);
    EXPECT_EQ(after->group, *nogroup);
    EXPECT_EQ(after->mode, 0640u);
}

// Renaming a new file over one name would leave the other name on the old inode with the old text.
// Both names stay in step only when the existing file is written in place.
TEST(FileReplacement, AFileWithASecondNameIsWrittenForBothNames)
{
    const QString folder = freshFolder(QStringLiteral("linked"));
    const QString path = QDir(folder).filePath(QStringLiteral("note.md"));
    const QString other = QDir(folder).filePath(QStringLiteral("elsewhere.md"));
    ASSERT_TRUE(makeFile(path, textOf(30000, 'o'), 0600));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    const std::optional<FileFacts> before = factsOf(path);
    ASSERT_TRUE(before);

    // Shorter than before, then longer: no old byte may remain past the new end.
    for (const QByteArray& text : {QByteArray("short\n"), textOf(50000, 'n')}) {
        SCOPED_TRACE(text.size());
        EXPECT_EQ(writeError(path, text), QString());
        // Only the bytes may differ from the first snapshot, in both rounds. The inode is part of
        // the facts, so this also shows that the file was not replaced.
        std::optional<FileFacts> expected = before;
        expected->bytes = text;
        EXPECT_EQ(factsOf(path), expected);
        EXPECT_EQ(factsOf(other), expected);
    }
    EXPECT_EQ(entriesOf(folder), (QStringList{QStringLiteral("elsewhere.md"), QStringLiteral("note.md")}))
        << "nothing is left behind";
}

// ---- as a user who is not root ------------------------------------------------

using FileReplacementAsAUser = AsAUser;

TEST_F(FileReplacementAsAUser, KeepsAGroupOfTheirsAndRefusesWhatIsReadOnly)
{
    const QString lockedFolder = QDir(folder).filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(lockedFolder));
    // The folder belongs to the writer, yet once its mode is 0555 they can create or rename
    // nothing in it. A file there that they may write can still be changed in place.
    ASSERT_EQ(::chown(QFile::encodeName(lockedFolder).constData(), writer.user, writer.group), 0);
    const QString readOnlyFile = QStringLiteral("The file is read-only (%1).").arg(reasonText(EACCES));

    // A replaced file has the new text under a new inode, one written in place keeps its inode,
    // and a refused save changes nothing and returns the row's refusal text.
    enum class Outcome { replaced, writtenInPlace, refused };
    const struct {
        const char* name;
        QString path;
        mode_t mode; // 0: no file yet
        Outcome outcome;
        QString refusal;
    } cases[] = {
        {"a file in a second group of theirs", QDir(folder).filePath(QStringLiteral("team notes.md")), 0640,
            Outcome::replaced, {}},
        {"a read-only file", QDir(folder).filePath(QStringLiteral("read-only.md")), 0440, Outcome::refused,
            readOnlyFile},
        {"a file in a read-only folder", QDir(lockedFolder).filePath(QStringLiteral("note.md")), 0640,
            Outcome::writtenInPlace, {}},
        {"a read-only file in a read-only folder", QDir(lockedFolder).filePath(QStringLiteral("read-only.md")), 0440,
            Outcome::refused, readOnlyFile},
        {"a new file in a read-only folder", QDir(lockedFolder).filePath(QStringLiteral("new.md")), 0, Outcome::refused,
            QStringLiteral("The folder it belongs in is read-only (%1).").arg(reasonText(EACCES))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode) {
            ASSERT_TRUE(makeFile(c.path, "old text\n", c.mode));
            // The file goes to the writer's second group, which a newly made file would not get by
            // default, so a replacement has to set it.
            ASSERT_EQ(::chown(QFile::encodeName(c.path).constData(), writer.user, writer.secondGroup), 0);
        }
        // Locked only after the row's file is made, and opened again at the end of the loop so
        // that the next row can make its own.
        ASSERT_EQ(::chmod(QFile::encodeName(lockedFolder).constData(), 0555), 0);
        const std::optional<FileFacts> before = factsOf(c.path);
        const std::optional<QString> error = writer.write(c.path, "new text\n");
        ASSERT_TRUE(error.has_value()) << "the child process finished";
        // A row without a file must be one that is refused: the other outcomes write through this
        // optional, which is empty when nothing existed before.
        std::optional<FileFacts> expected = before;
        if (c.outcome == Outcome::refused) {
            EXPECT_EQ(*error, c.refusal);
        } else {
            EXPECT_EQ(*error, QString());
            expected->bytes = "new text\n";
            // The inode is taken from the file as it is now, so for a replaced file it is not
            // compared. A row written in place keeps the old inode in the expectation.
            if (c.outcome == Outcome::replaced)
                expected->inode = factsOf(c.path)->inode; // a replaced file is a new one
        }
        EXPECT_EQ(factsOf(c.path), expected);
        ASSERT_EQ(::chmod(QFile::encodeName(lockedFolder).constData(), 0755), 0);
    }
    // new.md is absent, so the refused save left no empty file behind.
    EXPECT_EQ(entriesOf(lockedFolder), (QStringList{QStringLiteral("note.md"), QStringLiteral("read-only.md")}));
    EXPECT_TRUE(isPrivateTo(SafeFileWriter::earlierVersionsFolder(), writer.user));
    EXPECT_EQ(filesBelow(dataFolder()), QStringList()) << "no earlier version is left";
}

TEST_F(FileReplacementAsAUser, WhatANewFileCannotKeepIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file another owner or a security attribute";

    // The writer may change this file through its group, but cannot give a new file to root, so a
    // replacement would change the owner.
    const QString rootsFile = QDir(folder).filePath(QStringLiteral("root's notes.md"));
    ASSERT_TRUE(makeFile(rootsFile, textOf(9000, 'o'), 0660));
    ASSERT_EQ(::chown(QFile::encodeName(rootsFile).constData(), 0, writer.secondGroup), 0);
    const QString labelled = QDir(folder).filePath(QStringLiteral("labelled.md"));
    ASSERT_TRUE(makeFile(labelled, textOf(9000, 'o'), 0600));
    ASSERT_EQ(::chown(QFile::encodeName(labelled).constData(), writer.user, writer.group), 0);
    // Only a process with CAP_SYS_ADMIN may set a security attribute; a user's copy
    // could not carry it.
    if (!setAttribute(labelled, "security.borvane-test", "label"))
        GTEST_SKIP() << "the file system takes no security attribute: " << reasonText(errno).toStdString();

    for (const QString& path : {rootsFile, labelled}) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<FileFacts> before = factsOf(path);
        ASSERT_TRUE(before);
        // Shorter, then longer than before.
        for (const QByteArray& text : {QByteArray("new text\n"), textOf(20000, 'n')}) {
            const std::optional<QString> error = writer.write(path, text);
            ASSERT_TRUE(error.has_value()) << "the child process finished";
            EXPECT_EQ(*error, QString());
            // The snapshot is taken once for each path, so the second save too must leave the
            // original inode, owner and attributes.
            std::optional<FileFacts> expected = before;
            expected->bytes = text;
            EXPECT_EQ(factsOf(path), expected) << "the same file, written in place";
        }
    }
    // No temporary copy may remain from an attempt at replacing either file.
    EXPECT_EQ(entriesOf(folder), (QStringList{QStringLiteral("labelled.md"), QStringLiteral("root's notes.md")}));
}

} // namespace
