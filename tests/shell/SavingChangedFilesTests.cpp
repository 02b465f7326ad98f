/*
 * Checks what a save does when the file on disk may no longer be what the session last read or
 * wrote. The tests open a document in a launched shell, type into it, change or replace the file
 * behind its back, then save, close or quit while an AlertCatcher answers the alerts in the order
 * listed. The outcome is read from the questions asked, the bytes on disk and the session's
 * unsaved flag. To land a change inside an open or a save, hooks for alerts, reads, renames and
 * closes run the other program's write at that exact point.
 */
#include "ClosingFixtures.h"
#include "FileSystemFixtures.h"

#include "platform/RegularFileReader.h"

#include <QDateTime>

#include <functional>
#include <utility>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using FileSystemFixtures::isFileAt;
using FileSystemFixtures::ReplacedDiskCalls;
using FileSystemFixtures::ReplacedRename;

namespace {

const QString changedQuestion = QStringLiteral("“note.md” was changed by another application.");

// Another program writes `bytes` over the file. Its time is set a minute on, as a
// later write would leave it, whatever the file system's clock granularity.
void replaceOnDisk(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
}

// A shell with note.md open ("# note.md\n") and `edit` typed into it.
std::unique_ptr<AppDelegate> editedNote(const QString& edit = QStringLiteral("mine"))
{
    auto delegate = launchedWith({QStringLiteral("note.md")});
    // An empty edit leaves the session without unsaved changes; otherwise the text lands at the
    // end, giving "# note.md\nmine" by default.
    if (!edit.isEmpty())
        typeIntoSource(*delegate, edit);
    return delegate;
}

QString notePath(const AppDelegate& delegate)
{
    return delegate.selectedSession()->url->toLocalFile();
}

void appendOnDisk(const QString& path, const QByteArray& bytes)
{
    // Unlike replaceOnDisk it keeps what is there and leaves the time to the file system; the file
    // grows, so its size alone gives the change away.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every question a save can wait on runs an event loop, and another program may
// write the file meanwhile: what it wrote survives unless the user, asked about it,
// chose to overwrite it.
TEST(SavingChangedFiles, AChangeWhileAQuestionIsOpenIsAskedAboutBeforeWriting)
{
    const QString badBytes = QStringLiteral("“bad.md” holds bytes that are not valid UTF-8.");
    const QString badChanged = QStringLiteral("“bad.md” was changed by another application.");
    const QString saveChanges = QStringLiteral("Save changes to “note.md”?");
    const QByteArray bad("# bad\n\ncaf\xc3\xa9 \xff\n");
    // The valid é (c3 a9) is kept, the lone ff becomes the replacement character U+FFFD (ef bf
    // bd), and the edit follows the last line.
    const QByteArray badSaved = QByteArray("# bad\n\ncaf\xc3\xa9 \xef\xbf\xbd\nMINE");
    enum class Action { save, close, quit };
    const struct {
        const char* name;
        const char* fileName;
        QByteArray bytes;
        QByteArray changedBeforeSaving; // empty: not changed
        Action action;
        QStringList answers;
        int changedDuringAlert; // the one alert, counted from 1, during which THEIRS is appended
        QStringList asked;
        QByteArray onDisk;
        // Also the opposite of what save and settleUnsavedChanges return: edits stay unsaved
        // exactly when the write was refused.
        bool staysModified;
    } cases[] = {
        {"the bad-bytes question, then Cancel", "bad.md", bad, {}, Action::save,
            {QStringLiteral("Replace and Save"), QStringLiteral("Cancel")}, 1, {badBytes, badChanged},
            bad + "THEIRS\n", true},
        {"the bad-bytes question, then Overwrite", "bad.md", bad, {}, Action::save,
            {QStringLiteral("Replace and Save"), QStringLiteral("Overwrite")}, 1, {badBytes, badChanged}, badSaved,
            false},
        {"the changed-on-disk question itself", "note.md", "# note.md\n", "# theirs!\n", Action::save,
            {QStringLiteral("Overwrite"), QStringLiteral("Cancel")}, 1, {changedQuestion, changedQuestion},
            "# theirs!\nTHEIRS\n", true},
        {"the changed-on-disk question, asked again, then Overwrite", "note.md", "# note.md\n", "# theirs!\n",
            Action::save, {QStringLiteral("Overwrite"), QStringLiteral("Overwrite")}, 1,
            {changedQuestion, changedQuestion}, "# note.md\nMINE", false},
        {"the unsaved-changes question on closing", "note.md", "# note.md\n", {}, Action::close,
            {QStringLiteral("Save"), QStringLiteral("Cancel")}, 1, {saveChanges, changedQuestion},
            "# note.md\nTHEIRS\n", true},
        {"the unsaved-changes question on quitting", "note.md", "# note.md\n", {}, Action::quit,
            {QStringLiteral("Save"), QStringLiteral("Cancel")}, 1, {saveChanges, changedQuestion},
            "# note.md\nTHEIRS\n", true},
    };
    // Take the third case: the file already holds "# theirs!\n" when the save asks. THEIRS is
    // appended while that alert is open, so the Overwrite given to it covers older bytes only; a
    // second question follows, and its Cancel leaves "# theirs!\nTHEIRS\n" on disk.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeDocument(QString::fromUtf8(c.fileName), c.bytes);
        auto delegate = launched({path});
        settle();
        typeIntoSource(*delegate, QStringLiteral("MINE"));
        if (!c.changedBeforeSaving.isEmpty())
            replaceOnDisk(path, c.changedBeforeSaving);
        AlertCatcher alerts(c.answers);
        int alertsOpened = 0;
        alerts.whileAlertIsOpen = [&](const QMessageBox&) {
            // The count goes up before the comparison, so 1 means the first alert. The append
            // happens while the alert is still open, before its answer takes effect.
            if (++alertsOpened == c.changedDuringAlert)
                appendOnDisk(path, "THEIRS\n");
        };
        switch (c.action) {
        case Action::save:
            EXPECT_EQ(delegate->save(*delegate->selectedSessionID()), !c.staysModified);
            break;
        case Action::close:
            delegate->closeCurrentTab();
            break;
        case Action::quit:
            EXPECT_EQ(delegate->settleUnsavedChanges(), !c.staysModified);
            break;
        }
        EXPECT_EQ(alerts.texts(), c.asked);
        EXPECT_EQ(fileBytes(path), c.onDisk);
        ASSERT_NE(delegate->selectedSession(), nullptr) << "the tab stays";
        EXPECT_EQ(delegate->selectedSession()->hasUnsavedChanges, c.staysModified);
    }
}

// What is no regular file, put where the saved file goes after the document was
// opened: a FIFO would wait for a writer that never comes, a link to /dev/zero
// never ends. The save is refused at once, with an alert, and the tab keeps its edits.
struct NoFileCase {
    const char* name;
    std::function<bool(const QString&)> put; // makes it at the path
    bool isFifo;
};

// Both makers fail when something already stands at the path, so the tests remove it first.
const NoFileCase noFileCases[] = {
    {"a FIFO", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, true},
    {"a link to /dev/zero", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); },
        false},
};

// At most this much is read of what is no file: nothing of /dev/zero's endless
// zeros, whatever else the save reads meanwhile.
constexpr qint64 littleRead = 1024 * 1024;

TEST(SavingChangedFiles, WhatIsNoFileInTheDocumentsPlaceIsAnsweredAtOnce)
{
    for (const NoFileCase& c : noFileCases) {
        SCOPED_TRACE(c.name);
        auto delegate = editedNote();
        const QString path = notePath(*delegate);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(c.put(path));
        // Empty where no count is available, and then the limit is not checked. It is taken before
        // the save, as only the difference counts.
        const std::optional<qint64> readBefore = FileSystemFixtures::bytesReadSoFar();
        bool waited = false;
        AlertCatcher alerts;
        {
            // Keeps a save that does wait on the FIFO from hanging the test; fired tells
            // afterwards that it had to step in. The result is copied out because the unblocker
            // lives only as long as the save.
            FileSystemFixtures::FifoUnblocker unblocker(path);
            EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
            waited = unblocker.fired();
        }
        EXPECT_FALSE(waited) << "the save waited on the FIFO";
        if (readBefore)
            EXPECT_LT(*FileSystemFixtures::bytesReadSoFar() - *readBefore, littleRead);
        EXPECT_EQ(alerts.texts(), QStringList{QStringLiteral("Could not save “note.md”")});
        EXPECT_EQ(alerts.informativeTexts(), QStringList{QStringLiteral("It is not a regular file.")});
        ASSERT_NE(delegate->selectedSession(), nullptr);
        EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
        EXPECT_EQ(delegate->selectedSession()->markdown, QStringLiteral("# note.md\nmine"));
        ASSERT_TRUE(QFile::remove(path)); // the next case writes a file there
    }
}

TEST(SavingChangedFiles, WhatIsNoFileWhereACopyGoesIsAnsweredAtOnce)
{
    for (const NoFileCase& c : noFileCases) {
        SCOPED_TRACE(c.name);
        auto delegate = launched();
        settle();
        // With no document given, the shell shows README.md, whose save goes through a file dialog
        // for a copy.
        ASSERT_EQ(selectedTitle(*delegate), QStringLiteral("README.md"));
        typeIntoSource(*delegate, QStringLiteral("\nmy note"));
        const QString copy = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("copy.md"));
        // The copy's path is the same for both cases, and a leftover would make the next put fail.
        QFile::remove(copy);
        ASSERT_TRUE(c.put(copy));
        const std::optional<qint64> readBefore = FileSystemFixtures::bytesReadSoFar();
        bool waited = false;
        AlertCatcher alerts;
        alerts.answerFileDialogs({copy});
        {
            FileSystemFixtures::FifoUnblocker unblocker(copy);
            EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
            waited = unblocker.fired();
        }
        EXPECT_FALSE(waited) << "the save waited on the FIFO";
        if (readBefore)
            EXPECT_LT(*FileSystemFixtures::bytesReadSoFar() - *readBefore, littleRead);
        EXPECT_EQ(alerts.fileDialogCaptions(), QStringList{QStringLiteral("Save a Copy")});
        // Looks at the last alert and leaves any earlier ones open. value gives an empty string
        // for an index out of range, so a save without an alert fails here instead of crashing.
        EXPECT_EQ(alerts.texts().value(alerts.texts().size() - 1), QStringLiteral("Could not save “copy.md”"));
        EXPECT_EQ(alerts.informativeTexts().value(alerts.texts().size() - 1), QStringLiteral("It is not a regular file."));
        EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
        QFile::remove(copy);
    }
}

// A program that keeps appending to the file while it is opened (a log, a sync
// client): what it appended is not taken as read, and the next save asks first.
TEST(SavingChangedFiles, AnAppendWhileTheDocumentIsReadIsAskedAboutAtTheNextSave)
{
    const QString path = writeDocument(QStringLiteral("note.md"), "# note.md\n");
    // The hook runs after a read, here to append to the document alone and not to other files the
    // shell reads. It is put back right after the launch; otherwise a read of the file during the
    // save could append once more.
    const RegularFileReader::AfterRead previous = RegularFileReader::setAfterRead([&](const QString& read) {
        if (read == path)
            appendOnDisk(path, "THEIRS\n");
    });
    auto delegate = launched({path});
    RegularFileReader::setAfterRead(previous);
    settle();
    ASSERT_NE(delegate->selectedSession(), nullptr);
    typeIntoSource(*delegate, QStringLiteral("MINE"));
    // Taken from disk instead of spelled out: each read of the file during opening appended one
    // line, and their number is not fixed here.
    const QByteArray onDisk = fileBytes(path);
    AlertCatcher alerts({QStringLiteral("Cancel")});
    EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
    EXPECT_EQ(alerts.texts(), QStringList{changedQuestion});
    EXPECT_EQ(fileBytes(path), onDisk);
    EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
}

TEST(SavingChangedFiles, AskBeforeOverwritingWhatAnotherProgramWrote)
{
    // Also an unedited document: Ctrl+S alone must not wipe the other program's text.
    for (const QString& edit : {QString(), QStringLiteral("mine")}) {
        SCOPED_TRACE(edit.toStdString());
        auto delegate = editedNote(edit);
        const QString path = notePath(*delegate);
        // The same size: the change shows in the time and the bytes only.
        replaceOnDisk(path, "# theirs!\n");
        {
            AlertCatcher alerts({QStringLiteral("Cancel")});
            EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
            // An ASSERT, since the first entries of formats and buttons are read next.
            ASSERT_EQ(alerts.texts(), QStringList{changedQuestion});
            EXPECT_EQ(alerts.formats()[0], Qt::PlainText);
            // Sorted, because the order of a message box's buttons depends on the platform.
            EXPECT_EQ(sortedLabels(alerts.buttons()[0]),
                (QStringList{QStringLiteral("Cancel"), QStringLiteral("Overwrite")}));
            EXPECT_EQ(fileBytes(path), QByteArray("# theirs!\n"));
            // Cancel leaves the flag as it was: false for the unedited round, true for the round
            // with "mine".
            EXPECT_EQ(delegate->selectedSession()->hasUnsavedChanges, !edit.isEmpty());
        }
        // The Cancel before did not settle the change: the same question comes again, and only
        // Overwrite lets the session's text through.
        AlertCatcher alerts({QStringLiteral("Overwrite")});
        EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
        EXPECT_EQ(alerts.texts(), QStringList{changedQuestion});
        EXPECT_EQ(fileBytes(path), (QStringLiteral("# note.md\n") + edit).toUtf8());
        EXPECT_FALSE(delegate->selectedSession()->hasUnsavedChanges);
    }
}

TEST(SavingChangedFiles, NothingOfAnyoneElseLostIsSavedWithoutAQuestion)
{
    // Each case must save without an alert. The second one moves the time but not the bytes, so
    // the time alone is no reason to ask; in the third there is nothing left to overwrite, and the
    // save makes the file anew.
    const struct {
        const char* name;
        std::function<void(const QString&)> meanwhile;
    } cases[] = {
        {"the file as it was read", [](const QString&) {}},
        {"the file touched, or written again with the same bytes",
            [](const QString& path) { replaceOnDisk(path, "# note.md\n"); }},
        {"the file deleted", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = editedNote();
        const QString path = notePath(*delegate);
        c.meanwhile(path);
        AlertCatcher alerts;
        EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
        EXPECT_TRUE(alerts.texts().isEmpty());
        EXPECT_EQ(fileBytes(path), QByteArray("# note.md\nmine"));
    }
}

TEST(SavingChangedFiles, AfterASaveTheWrittenFileIsWhatIsRemembered)
{
    auto delegate = editedNote();
    const QString path = notePath(*delegate);
    // One catcher over three saves: its single Cancel must still be unused after the first two, so
    // that the third save's question gets it.
    AlertCatcher alerts({QStringLiteral("Cancel")});
    EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
    // Our own write is no change by another program.
    typeIntoSource(*delegate, QStringLiteral(" again"));
    EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
    EXPECT_TRUE(alerts.texts().isEmpty());
    EXPECT_EQ(fileBytes(path), QByteArray("# note.md\nmine again"));
    // A change after it is one.
    replaceOnDisk(path, "# theirs\n");
    EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
    EXPECT_EQ(alerts.texts(), QStringList{changedQuestion});
    EXPECT_EQ(fileBytes(path), QByteArray("# theirs\n"));
}

TEST(SavingChangedFiles, QuittingWithSaveAsksAboutTheChangeAndCancelStopsTheQuit)
{
    auto delegate = editedNote();
    const QString path = notePath(*delegate);
    replaceOnDisk(path, "# theirs\n");
    {
        // Save answers the unsaved-changes question and Cancel the one about the file, which stops
        // the quit as a whole.
        AlertCatcher alerts({QStringLiteral("Save"), QStringLiteral("Cancel")});
        EXPECT_FALSE(delegate->settleUnsavedChanges());
        EXPECT_EQ(alerts.texts(), (QStringList{QStringLiteral("Save changes to “note.md”?"), changedQuestion}));
        EXPECT_EQ(fileBytes(path), QByteArray("# theirs\n"));
        EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    }
    // The stopped quit changed nothing, so both questions come again in the same order.
    AlertCatcher alerts({QStringLiteral("Save"), QStringLiteral("Overwrite")});
    EXPECT_TRUE(delegate->settleUnsavedChanges());
    EXPECT_EQ(fileBytes(path), QByteArray("# note.md\nmine"));
}

TEST(SavingChangedFiles, ClosingWithSaveAndACancelledOverwriteKeepsTheTab)
{
    auto delegate = editedNote();
    const QString path = notePath(*delegate);
    replaceOnDisk(path, "# theirs\n");
    AlertCatcher alerts({QStringLiteral("Save"), QStringLiteral("Cancel")});
    delegate->closeCurrentTab();
    EXPECT_EQ(alerts.texts(), (QStringList{QStringLiteral("Save changes to “note.md”?"), changedQuestion}));
    // Choosing Save is not enough to close the tab: the write it asked for did not happen, so the
    // edits would be lost with it.
    ASSERT_EQ(titles(*delegate), QStringList{QStringLiteral("note.md")});
    EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    EXPECT_EQ(fileBytes(path), QByteArray("# theirs\n"));
}

// A sync client, a formatter or another editor may write the file the moment a save
// puts it in place: what the save remembers is what it wrote, so the next save asks.
TEST(SavingChangedFiles, AProgramThatWritesTheFileAsSoonAsItIsSavedIsAskedAboutAtTheNextSave)
{
    const QByteArray theirs("# theirs, written at once\n");
    const struct {
        const char* name;
        bool secondName; // written in place: the other program writes when the file is closed
    } cases[] = {
        {"a file replaced by a rename", false},
        {"a file written in place", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = editedNote();
        const QString path = notePath(*delegate);
        // A hard link gives the file a second name. Replacing it by a rename would leave that name
        // on the old text, so such a file is written in place. A leftover link from an earlier run
        // would make link fail, hence the removal.
        const QString other = path + QStringLiteral(".other");
        QFile::remove(other);
        if (c.secondName)
            ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        bool written = false;
        const auto writeTheirs = [&] {
            // Set first, so that the other program writes once, however many renames or closes
            // follow.
            written = true;
            QFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(theirs);
        };
        {
            const ReplacedRename rename([&](const char* from, const char* to, unsigned flags) {
                // The real rename goes first: the other program writes over the file already in
                // its place, and only if the rename worked.
                const int result = SystemFileCalls::renameWithFlags(from, to, flags);
                if (result == 0 && !written)
                    writeTheirs();
                return result;
            });
            const ReplacedDiskCalls calls(SystemFileCalls::DiskCalls{
                .close =
                    [&](int descriptor) {
                        // Asked before the close, as the descriptor names no file afterwards; the
                        // write follows the close, when the save is done with the file.
                        const bool theFile = c.secondName && !written && isFileAt(descriptor, path);
                        const int result = ::close(descriptor);
                        if (theFile)
                            writeTheirs();
                        return result;
                    },
            });
            AlertCatcher alerts;
            EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
            EXPECT_TRUE(alerts.texts().isEmpty());
        }
        // If neither hook had fired, the next save would have nothing to ask about and the test
        // would prove nothing.
        ASSERT_TRUE(written) << "the other program wrote";
        typeIntoSource(*delegate, QStringLiteral(" more"));
        AlertCatcher alerts({QStringLiteral("Cancel")});
        EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
        EXPECT_EQ(alerts.texts(), QStringList{changedQuestion});
        EXPECT_EQ(fileBytes(path), theirs);
        EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    }
}

TEST(SavingChangedFiles, AFileMadeWhereTheDeletedDocumentWasIsAskedAboutBeforeItIsReplaced)
{
    const struct {
        const char* answer;
        QByteArray onDisk;
        bool saved;
    } cases[] = {
        {"Cancel", "theirs\n", false},
        {"Overwrite", "# note.md\nmine", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        auto delegate = editedNote();
        const QString path = notePath(*delegate);
        ASSERT_TRUE(QFile::remove(path));
        bool made = false;
        // Makes a file at the target just before the real rename, which then runs with the flags
        // the save chose and finds the place taken. exchange gives the old value, so only the
        // first rename does this; after Overwrite the save must not meet yet another new file.
        const ReplacedRename rename([&](const char* from, const char* to, unsigned flags) {
            // Between the sync of the new file and its rename, once.
            if (!std::exchange(made, true)) {
                QFile file(QFile::decodeName(to));
                if (file.open(QIODevice::WriteOnly))
                    file.write("theirs\n");
            }
            return SystemFileCalls::renameWithFlags(from, to, flags);
        });
        AlertCatcher alerts({QString::fromLatin1(c.answer)});
        EXPECT_EQ(delegate->save(*delegate->selectedSessionID()), c.saved);
        EXPECT_EQ(alerts.texts(), QStringList{changedQuestion});
        EXPECT_EQ(fileBytes(path), c.onDisk);
        EXPECT_EQ(delegate->selectedSession()->hasUnsavedChanges, !c.saved);
        // Looks for the save's temporary files, hidden ones included. The dot at the end of the
        // filter keeps note.md itself out.
        const QStringList left
            = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("note.md."));
        EXPECT_EQ(left, QStringList()) << "nothing is left beside it";
    }
}

} // namespace
