/*
 * Checks that a save asks before it wipes out bytes another program put into the file after the
 * shell last read or wrote it. The tests start from editedNote, let replaceOnDisk or a deletion
 * happen behind the shell's back, then save directly, through quitting or by closing the tab. An
 * AlertCatcher must exist before the save it watches: it holds the prepared answers, used up in
 * order, and records the questions shown. What counts afterwards is the save's result, the bytes
 * on disk and the session's unsaved mark.
 */
#include "ClosingFixtures.h"

#include <QDateTime>

#include <functional>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

// Compared as a whole, curly quotes included, so it fits only a document titled note.md.
const QString changedQuestion = QStringLiteral("“note.md” was changed by another application.");

// Another program writes `bytes` over the file. Its time is set a minute on, as a
// later write would leave it, whatever the file system's clock granularity.
void replaceOnDisk(const QString& path, const QByteArray& bytes)
{
    // The ASSERT lines work here because the function returns void; a failure leaves this helper
    // only, and the calling test goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
}

// A shell with note.md open ("# note.md\n") and `edit` typed into it.
std::unique_ptr<AppDelegate> editedNote(const QString& edit = QStringLiteral("mine"))
{
    // With an empty edit nothing is typed, so the session stays without unsaved changes.
    auto delegate = launchedWith({QStringLiteral("note.md")});
    if (!edit.isEmpty())
        typeIntoSource(*delegate, edit);
    return delegate;
}

QString notePath(const AppDelegate& delegate)
{
    // Both the selected session and its url are dereferenced unchecked, so a document that has a
    // file must be selected.
    return delegate.selectedSession()->url->toLocalFile();
}

// Each round saves twice against the same foreign bytes, first cancelled and then overwritten. "#
// note.md\n" and "# theirs!\n" are both ten bytes, so a comparison of sizes alone would miss the
// change.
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
            // The inner scope ends this catcher before the next one is made, so the second save
            // gets its own answers and its own record.
            AlertCatcher alerts({QStringLiteral("Cancel")});
            EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
            // Fatal on purpose: the lines below index the first alert and would read past the end
            // if none was shown.
            ASSERT_EQ(alerts.texts(), QStringList{changedQuestion});
            EXPECT_EQ(alerts.formats()[0], Qt::PlainText);
            EXPECT_EQ(sortedLabels(alerts.buttons()[0]),
                (QStringList{QStringLiteral("Cancel"), QStringLiteral("Overwrite")}));
            EXPECT_EQ(fileBytes(path), QByteArray("# theirs!\n"));
            // Cancelling changes the mark in neither direction: it stays false for the empty edit
            // and true for "mine".
            EXPECT_EQ(delegate->selectedSession()->hasUnsavedChanges, !edit.isEmpty());
        }
        AlertCatcher alerts({QStringLiteral("Overwrite")});
        EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
        EXPECT_EQ(alerts.texts(), QStringList{changedQuestion});
        // Overwriting writes the session's text even when nothing was typed: the empty edit gives
        // "# note.md\n" again, the other "# note.md\nmine".
        EXPECT_EQ(fileBytes(path), (QStringLiteral("# note.md\n") + edit).toUtf8());
        EXPECT_FALSE(delegate->selectedSession()->hasUnsavedChanges);
    }
}

TEST(SavingChangedFiles, NothingOfAnyoneElseLostIsSavedWithoutAQuestion)
{
    const struct {
        const char* name;
        // Runs between reading the file and saving it, with the document's path.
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
        // No answers are prepared, since no question may come up.
        AlertCatcher alerts;
        EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
        EXPECT_TRUE(alerts.texts().isEmpty());
        // One result fits all three cases; after the deletion it also means that the save creates
        // the file again.
        EXPECT_EQ(fileBytes(path), QByteArray("# note.md\nmine"));
    }
}

TEST(SavingChangedFiles, AfterASaveTheWrittenFileIsWhatIsRemembered)
{
    auto delegate = editedNote();
    const QString path = notePath(*delegate);
    // This one answer has to stay unused through the first two saves; the third, after the foreign
    // write, takes it.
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
        // Two questions follow each other: "Save" answers the one about unsaved changes, and the
        // save it starts then meets the changed file and gets "Cancel".
        AlertCatcher alerts({QStringLiteral("Save"), QStringLiteral("Cancel")});
        EXPECT_FALSE(delegate->settleUnsavedChanges());
        EXPECT_EQ(alerts.texts(), (QStringList{QStringLiteral("Save changes to “note.md”?"), changedQuestion}));
        EXPECT_EQ(fileBytes(path), QByteArray("# theirs\n"));
        // The edit is still pending after the cancel, which is why the second attempt below asks
        // both questions again.
        EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    }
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
    // Fatal, because the next line dereferences the selected session, which has to be the tab that
    // stayed open.
    ASSERT_EQ(titles(*delegate), QStringList{QStringLiteral("note.md")});
    EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    EXPECT_EQ(fileBytes(path), QByteArray("# theirs\n"));
}

} // namespace
