/*
 * Makes saves fail or take another route by means of a file size limit, a small mounted file
 * system, immutable files and a replaced rename, then checks the file, its folder and what the
 * window shows. The file's facts are mostly taken before the save and compared afterwards, so a
 * changed owner, mode or link count shows up as well as changed bytes. Where a save is made to
 * fail, the cause is then removed and the same delegate saves again, which must succeed. Cases
 * that need root are skipped without it.
 */
#include "ClosingFixtures.h"
#include "FileSystemFixtures.h"

#include <grp.h>
#include <pwd.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::FileSystemFixtures;

namespace {

// What the window shows of a save that failed: one alert naming the file and the
// reason, and the document still modified.
void expectFailureShown(const AppDelegate& delegate, const AlertCatcher& alerts, int reason)
{
    // The name is fixed here, so callers must open a document called note.md. A failing ASSERT
    // leaves only this helper, and the calling test runs on.
    ASSERT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not save “note.md”")});
    EXPECT_TRUE(alerts.informativeTexts()[0].contains(reasonText(reason)))
        << alerts.informativeTexts()[0].toStdString();
    EXPECT_TRUE(delegate.selectedSession()->hasUnsavedChanges);
    EXPECT_TRUE(delegate.tabBar()->tabs().front().isModified);
    EXPECT_EQ(delegate.window()->windowTitle(), QStringLiteral("note.md — Edited"));
}

void expectSavedShown(const AppDelegate& delegate, const AlertCatcher& alerts)
{
    // The details of any alert go into the failure message, so an unexpected error tells its
    // reason.
    EXPECT_TRUE(alerts.texts().isEmpty()) << alerts.informativeTexts().join(u' ').toStdString();
    EXPECT_FALSE(delegate.selectedSession()->hasUnsavedChanges);
    EXPECT_FALSE(delegate.tabBar()->tabs().front().isModified);
    EXPECT_EQ(delegate.window()->windowTitle(), QStringLiteral("note.md"));
}

TEST(SavingOnAFullDisk, ShowsTheFailureAndKeepsTheFileAndTheMark)
{
    // Each limit lies between the old size and the new one: 5000 fits in 8192 but 5000 + 4000 =
    // 9000 does not, and 20000 fits in 65536 but 100000 does not.
    const struct {
        const char* name;
        qsizetype oldSize;
        qsizetype added;
        rlim_t limit;
    } cases[] = {
        {"a small document", 5000, 4000, 8192},
        {"a large document", 20000, 80000, 65536},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeDocument(QStringLiteral("notes/note.md"), textOf(c.oldSize, 'o'));
        const std::optional<FileFacts> before = factsOf(path);
        auto delegate = launched({path});
        settle();
        typeIntoSource(*delegate, QString::fromLatin1(textOf(c.added, 'n')));
        {
            AlertCatcher alerts;
            {
                // Only while the save runs: nothing else of the test is limited.
                const FileSizeLimit limit(c.limit);
                ASSERT_TRUE(limit.isActive());
                delegate->saveDocument();
            }
            expectFailureShown(*delegate, alerts, EFBIG);
            EXPECT_EQ(factsOf(path), before);
            // A copy begun beside the document would appear here as a second entry.
            EXPECT_EQ(entriesOf(QFileInfo(path).path()), QStringList{QStringLiteral("note.md")});
        }
        // With room again the same save goes through.
        AlertCatcher alerts;
        delegate->saveDocument();
        expectSavedShown(*delegate, alerts);
        // The typed text is plain ASCII, one byte for each character, so the sizes simply add up.
        EXPECT_EQ(fileBytes(path).size(), c.oldSize + c.added);
    }
}

TEST(SavingOnAFullDisk, AFullFileSystemShowsTheFailureToo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can mount a small file system";
    // With pages of 4096 bytes the old 7000 bytes fill two and the new 9000 need three. So 4096
    // free cannot hold a copy of the old text, while 8192 can but leaves no third page for the new
    // one.
    const struct {
        const char* name;
        qint64 free;
        bool secondName; // written in place: the earlier text is copied beside it first
    } cases[] = {
        {"no room at all", 0, false},
        {"room for less than the new text", 4096, false},
        {"a file with a second name, no room for its copy", 4096, true},
        {"a file with a second name, room for its copy but not the new text", 8192, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("small disk"));
        // Declared before the delegate, so that in each round the delegate is destroyed first and
        // the disk after it.
        const SmallFileSystem disk(folder, 64 * 1024);
        if (!disk.isMounted())
            GTEST_SKIP() << "a tmpfs cannot be mounted here: " << disk.failure().toStdString();
        const QString path = QDir(folder).filePath(QStringLiteral("note.md"));
        const QString other = QDir(folder).filePath(QStringLiteral("other.md"));
        ASSERT_TRUE(makeFile(path, textOf(7000, 'o')));
        if (c.secondName)
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        // Taken after the link is made, because the second name raises the link count that is
        // compared later.
        const std::optional<FileFacts> before = factsOf(path);
        auto delegate = launched({path});
        settle();
        typeIntoSource(*delegate, QString::fromLatin1(textOf(2000, 'n')));
        // The room is taken only after launching and typing, so the shortage meets the save alone.
        // The filler is part of the entries listed next.
        ASSERT_TRUE(fillUp(folder, QStringLiteral("filler"), c.free));
        const QStringList entries = entriesOf(folder);
        {
            AlertCatcher alerts;
            delegate->saveDocument();
            expectFailureShown(*delegate, alerts, ENOSPC);
            EXPECT_EQ(factsOf(path), before);
            EXPECT_EQ(entriesOf(folder), entries) << "nothing is left behind";
        }
        ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("filler"))));
        AlertCatcher alerts;
        delegate->saveDocument();
        expectSavedShown(*delegate, alerts);
        EXPECT_EQ(fileBytes(path).size(), 9000);
        // Both names can show the new text only if the save wrote into the existing file; a new
        // file renamed over note.md would leave other.md with the old text.
        if (c.secondName)
            EXPECT_EQ(fileBytes(other), fileBytes(path));
    }
}

TEST(SavingKeepsTheFile, ItsOwnerGroupModeAttributesAndOtherNames)
{
    const group* users = ::getgrnam("users");
    const group* nogroup = ::getgrnam("nogroup");
    const passwd* nobody = ::getpwnam("nobody");
    const bool isRoot = ::geteuid() == 0;
    const struct {
        const char* name;
        bool needsRoot;
        std::function<bool(const QString&)> prepare;
    } cases[] = {
        {"a file in a second group, with an ACL and a note", true,
            [&](const QString& path) {
                return users && ::chown(QFile::encodeName(path).constData(), uid_t(-1), users->gr_gid) == 0
                    && setAttribute(path, "user.note", "mine")
                    && setAttribute(path, "system.posix_acl_access", aclGrantingRead(65534));
            }},
        {"a file with a second name", false,
            [](const QString& path) {
                // The second name is the path with a 2 added, note.md2, which the clean-up and the
                // last check of the loop rely on.
                return ::link(QFile::encodeName(path).constData(), QFile::encodeName(path + u'2').constData()) == 0;
            }},
        {"another user's file, saved as root", true,
            [&](const QString& path) {
                return nobody && nogroup
                    && ::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nogroup->gr_gid) == 0;
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing over one case instead of skipping the test lets the case with a second name run
        // without root.
        if (c.needsRoot && !isRoot) {
            std::cout << "Not run without root: " << c.name << '\n';
            continue;
        }
        const QString path = writeDocument(QStringLiteral("note.md"), "# Notes\n");
        // link() fails with EEXIST when the name is taken, so a leftover from an earlier round or
        // run has to go first.
        QFile::remove(path + u'2');
        // The mode is set before prepare adds an ACL: on a file that has one, the group bits given
        // to chmod change the ACL's mask.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        ASSERT_TRUE(c.prepare(path)) << reasonText(errno).toStdString();
        const std::optional<FileFacts> before = factsOf(path);
        ASSERT_TRUE(before);
        auto delegate = launched({path});
        settle();
        typeIntoSource(*delegate, QStringLiteral("More.\n"));

        AlertCatcher alerts;
        delegate->saveDocument();
        expectSavedShown(*delegate, alerts);
        std::optional<FileFacts> after = factsOf(path);
        ASSERT_TRUE(after);
        EXPECT_EQ(after->bytes, QByteArray("# Notes\nMore.\n"));
        // A file newly made by root belongs to root, so for another user's file this fails if the
        // save puts a new file in place without giving it the old owner.
        EXPECT_EQ(after->owner, before->owner);
        EXPECT_EQ(after->group, before->group);
        EXPECT_EQ(after->mode, 0640u);
        EXPECT_EQ(after->links, before->links);
        EXPECT_EQ(after->attributes, before->attributes);
        if (before->links > 1)
            EXPECT_EQ(fileBytes(path + u'2'), after->bytes) << "the other name shows the saved text";
    }
}

TEST(SavingWhereTheFolderRefuses, ARenameTheMountRefusesSavesTheFileInPlace)
{
    const QString path = writeDocument(QStringLiteral("notes/note.md"), "# Notes\n");
    std::optional<FileFacts> expected = factsOf(path);
    ASSERT_TRUE(expected);
    auto delegate = launched({path});
    settle();
    typeIntoSource(*delegate, QStringLiteral("More.\n"));

    int renames = 0;
    // Installed after the launch, so that the counter sees the save's renames only. The counter is
    // passed by address and therefore declared first, to outlive this object.
    const ReplacedRename mountPoint(refusingRename(EBUSY, &renames));
    AlertCatcher alerts;
    delegate->saveDocument();
    // One refusal is enough: the save turns to writing in place without trying the rename again.
    EXPECT_EQ(renames, 1);
    expectSavedShown(*delegate, alerts);
    // Only the bytes are exchanged in the earlier facts, so everything else factsOf reports has to
    // be unchanged.
    expected->bytes = "# Notes\nMore.\n";
    EXPECT_EQ(factsOf(path), expected) << "the same file, written in place";
    EXPECT_EQ(entriesOf(QFileInfo(path).path()), QStringList{QStringLiteral("note.md")});
    EXPECT_TRUE(QDir(SafeFileWriter::earlierVersionsFolder()).isEmpty()) << "no earlier version is left";
}

TEST(SavingWhereTheFolderRefuses, TheAlertSaysWhatIsReadOnlyOrWhatWasLeft)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file immutable";
    {
        // Tries the flag on a throwaway file, as not every file system supports it. The scope ends
        // the probe before the cases begin.
        const InodeFlag probe(writeDocument(QStringLiteral("probe"), "x"), FS_IMMUTABLE_FL);
        if (!probe.isSet())
            GTEST_SKIP() << "the file system has no immutable files: " << probe.failure().toStdString();
    }
    // Lives outside the cases because their lambdas fill it by reference, and the flag must last
    // through the save until it is reset below.
    std::optional<InodeFlag> immutable;
    const struct {
        const char* name;
        std::function<void(const QString& path)> prepare;
        QByteArray bytesAfter;
        // A function and not a text, since the second message holds the name of a copy that exists
        // only once the save has run.
        std::function<QString(const QString& folder)> alert;
    } cases[] = {
        {"an immutable file", [&](const QString& path) { immutable.emplace(path, FS_IMMUTABLE_FL); }, "# Notes\n",
            [](const QString&) { return QStringLiteral("The file is read-only (%1).").arg(reasonText(EPERM)); }},
        {"a rename refused, and the copy made for it cannot be removed",
            [&](const QString&) {
                // Stands in for the rename during the save: it makes the copy about to be moved
                // immutable, so that removing it fails as well.
                SafeFileWriter::setRename([&](const char* from, const char*, unsigned) {
                    immutable.emplace(QFile::decodeName(from), FS_IMMUTABLE_FL);
                    // Set last, because the calls that set the flag may change errno themselves.
                    errno = EPERM;
                    return -1;
                });
            },
            "# Notes\nMore.\n",
            [](const QString& folder) {
                // The copy's name contains ".note.md.", which the document's own name does not. If
                // there is no copy, value(0) gives an empty string and the comparison fails
                // without a crash.
                return QStringLiteral(
                    "The file was written, but a copy made beside it could not be removed: “%1” (%2).")
                    .arg(entriesOf(folder).filter(QStringLiteral(".note.md.")).value(0), reasonText(EPERM));
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeDocument(QStringLiteral("notes/note.md"), "# Notes\n");
        const QString folder = QFileInfo(path).path();
        auto delegate = launched({path});
        settle();
        typeIntoSource(*delegate, QStringLiteral("More.\n"));
        {
            // Created before prepare, which may install a rename of its own; leaving the scope
            // puts the ordinary one back for the second save.
            const ReplacedRename restoredAfterwards({});
            c.prepare(path);
            AlertCatcher alerts;
            delegate->saveDocument();
            ASSERT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not save “note.md”")});
            EXPECT_EQ(alerts.informativeTexts()[0], c.alert(folder));
        }
        // The mark stays in both cases, even in the second, where the new text did reach the file:
        // a copy left behind still counts as a failed save.
        EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
        EXPECT_EQ(fileBytes(path), c.bytesAfter);
        // Must come before the removal below, since not even root can delete an immutable file.
        immutable.reset();
        for (const QString& name : entriesOf(folder).filter(QStringLiteral(".note.md.")))
            QFile::remove(QDir(folder).filePath(name));
        // Bytes this program wrote are no other program's change: the next save asks nothing.
        AlertCatcher again({QStringLiteral("Cancel")});
        // Had a question come up, Cancel would have stopped the save, and both the recorded text
        // and the remaining mark would show it.
        delegate->saveDocument();
        EXPECT_TRUE(again.texts().isEmpty()) << again.texts().join(u'|').toStdString();
        EXPECT_FALSE(delegate->selectedSession()->hasUnsavedChanges);
        EXPECT_EQ(fileBytes(path), QByteArray("# Notes\nMore.\n"));
    }
}

} // namespace
