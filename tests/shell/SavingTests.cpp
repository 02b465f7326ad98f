/*
 * Exercises saving through a launched AppDelegate: text is typed into the source view, a save is
 * triggered, and the test then compares the bytes on disk, the session's unsaved mark and the
 * dialogs that came up. An AlertCatcher has to be alive before a save that may open a dialog,
 * since it both answers the dialog and records what it said. The cases cover saving in place,
 * saves that fail, line endings, and the app's own guide, which can only be saved as a copy
 * outside the application folder. RestoredFile protects the real program files that the refusal
 * test aims at.
 */
#include "ClosingFixtures.h"

#include "platform/ApplicationFolder.h"

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

// Expected inside the save dialog itself, where the fixture reads it from the panel's message
// label, not in a separate alert.
const QString copyMessage
    = QStringLiteral("This document belongs to the app, so it cannot be changed. Save a copy instead.");

TEST(Saving, WritesInPlaceAndClearsTheMark)
{
    auto delegate = launchedWith({QStringLiteral("note.md")});
    const QString path = delegate->selectedSession()->url->toLocalFile();
    // The text lands after the file's existing heading line. Its umlaut, sharp s and emoji take
    // two, two and four bytes in UTF-8, so the byte comparison below would catch a save in another
    // encoding.
    typeIntoSource(*delegate, QStringLiteral("Grüße 🙂"));
    ASSERT_EQ(delegate->window()->windowTitle(), QStringLiteral("note.md — Edited"));
    // With no answers queued, an unexpected alert is dismissed with OK and recorded, so it fails
    // the check below instead of leaving the test waiting.
    AlertCatcher alerts;
    delegate->saveDocument();
    EXPECT_TRUE(alerts.texts().isEmpty());
    EXPECT_EQ(fileBytes(path), QStringLiteral("# note.md\nGrüße 🙂").toUtf8());
    EXPECT_FALSE(delegate->selectedSession()->hasUnsavedChanges);
    EXPECT_FALSE(delegate->tabBar()->tabs().front().isModified);
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("note.md"));
    EXPECT_EQ(delegate->selectedSession()->markdown, QStringLiteral("# note.md\nGrüße 🙂"));
}

TEST(Saving, ASaveThatCannotHappenShowsTheAlertAndKeepsTheMark)
{
    auto delegate = launchedWith({QStringLiteral("gone/note.md"), QStringLiteral("blocked.md")});
    // blocked.md: a folder now stands where the file was.
    const QString blocked = delegate->selectedSession()->url->toLocalFile();
    // Typing goes to the selected document, so blocked.md is edited now, before note.md is
    // selected for its own edit.
    typeIntoSource(*delegate, QStringLiteral("edit"));
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));
    delegate->selectSession(idOf(*delegate, QStringLiteral("note.md")));
    typeIntoSource(*delegate, QStringLiteral("edit"));
    // Takes away the parent folder as well as the file, so this save could only succeed by
    // creating the folder again.
    ASSERT_TRUE(QDir(QDir(TestSupport::scratchHome()).filePath(QStringLiteral("gone"))).removeRecursively());

    // Saving goes by session id, so blocked.md is saved while note.md is still the selected tab.
    // The catcher is new in each round, which makes index 0 that document's own alert.
    for (const QString& title : {QStringLiteral("note.md"), QStringLiteral("blocked.md")}) {
        SCOPED_TRACE(title.toStdString());
        AlertCatcher alerts;
        EXPECT_FALSE(delegate->save(idOf(*delegate, title)));
        ASSERT_EQ(alerts.texts().size(), 1);
        EXPECT_EQ(alerts.texts()[0], QStringLiteral("Could not save “") + title + QStringLiteral("”"));
        EXPECT_FALSE(alerts.informativeTexts()[0].isEmpty());
        // A file name is part of the alert's text; as plain text, markup characters in a name are
        // shown and not interpreted.
        EXPECT_EQ(alerts.formats()[0], Qt::PlainText);
        EXPECT_TRUE(sessionTitled(*delegate, title)->hasUnsavedChanges);
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(TestSupport::scratchHome()).filePath(QStringLiteral("gone"))))
        << "a failed save makes no folders";
}

TEST(Saving, WritesBackTheLineEndingsTheFileHad)
{
    // Covers CR LF, a lone CR and LF, plus a text without any line break, to which saving must not
    // add one.
    const QByteArray samples[] = {
        "# Title\r\n\r\nText with CR LF\r\n",
        "# Title\rOld Mac lines\r",
        "# Title\nUnix lines\n",
        "no line end at all",
    };
    for (const QByteArray& bytes : samples) {
        SCOPED_TRACE(bytes.toStdString());
        const QString path = writeDocument(QStringLiteral("endings.md"), bytes);
        auto delegate = launched({path});
        EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
        EXPECT_EQ(fileBytes(path), bytes) << "an unedited document comes back byte for byte";
    }
    const QString path = writeDocument(QStringLiteral("edited.md"), "a\r\nb\r\n");
    auto delegate = launched({path});
    // The typed break is a bare LF, yet it must reach the disk as CR LF because the file used
    // that: "c\n" becomes "c\r\n".
    typeIntoSource(*delegate, QStringLiteral("c\n"));
    EXPECT_TRUE(delegate->save(*delegate->selectedSessionID()));
    EXPECT_EQ(fileBytes(path), QByteArray("a\r\nb\r\nc\r\n"));
}

TEST(Saving, TheGuideIsSavedAsACopyAndNeverOverwritten)
{
    auto delegate = launched();
    // Launching without arguments opens the guide; the pending events are run before its title is
    // checked and text is typed.
    settle();
    ASSERT_EQ(selectedTitle(*delegate), QStringLiteral("README.md"));
    const QString guide = delegate->selectedSession()->url->toLocalFile();
    // Taken before any typing, as the reference for both later checks that the guide's file is
    // untouched.
    const QByteArray guideBytes = fileBytes(guide);
    typeIntoSource(*delegate, QStringLiteral("\nmy note"));
    const QString copy = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("copy.md"));

    AlertCatcher alerts;
    alerts.answerFileDialogs({copy});
    delegate->saveDocument();
    ASSERT_EQ(alerts.fileDialogCaptions(), QStringList{QStringLiteral("Save a Copy")});
    EXPECT_EQ(alerts.fileDialogMessages(), QStringList{copyMessage});
    EXPECT_EQ(alerts.fileDialogMessages(), QStringList{copyMessage});
    EXPECT_EQ(alerts.proposedNames(), QStringList{QStringLiteral("README.md")});
    EXPECT_EQ(fileBytes(copy), delegate->selectedSession()->markdown.toUtf8());
    EXPECT_TRUE(fileBytes(copy).endsWith("\nmy note"));
    EXPECT_EQ(fileBytes(guide), guideBytes);
    // The tab still shows the guide, unmarked.
    EXPECT_FALSE(delegate->selectedSession()->hasUnsavedChanges);
    EXPECT_EQ(delegate->selectedSession()->url->toLocalFile(), guide);
    EXPECT_EQ(delegate->selectedSession()->title, QStringLiteral("README.md"));
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("README.md"));

    // The next save asks again; cancelling it saves nothing and keeps the mark.
    typeIntoSource(*delegate, QStringLiteral(" again"));
    // An empty path cancels the dialog. The catcher keeps recording over its whole life, so the
    // caption count below is two: the first save and this one.
    alerts.answerFileDialogs({QString()});
    EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
    EXPECT_EQ(alerts.fileDialogCaptions().size(), 2);
    EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    EXPECT_FALSE(fileBytes(copy).endsWith(" again"));
    EXPECT_EQ(fileBytes(guide), guideBytes);
    // Cancelling is the user's choice and not a failure, so it must not bring up an error alert.
    EXPECT_TRUE(alerts.texts().isEmpty());
}

// Puts a file's bytes back when the test ends, also when a check failed meanwhile.
class RestoredFile {
public:
    explicit RestoredFile(QString path)
        : m_path(std::move(path))
        , m_existed(QFileInfo::exists(m_path))
        , m_bytes(m_existed ? fileBytes(m_path) : QByteArray())
    {
    }
    // Runs on a failed ASSERT too, since that returns from the test body. A file that was absent
    // is removed; one that existed is rewritten only if its bytes differ.
    ~RestoredFile()
    {
        if (!m_existed) {
            QFile::remove(m_path);
        } else if (fileBytes(m_path) != m_bytes) {
            QFile file(m_path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(m_bytes);
        }
    }
    RestoredFile(const RestoredFile&) = delete;
    RestoredFile& operator=(const RestoredFile&) = delete;

private:
    // Members are initialised in declaration order, and each of the next two reads the ones before
    // it, so this order must stay.
    QString m_path;
    bool m_existed;
    QByteArray m_bytes;
};

TEST(Saving, ACopyOntoOneOfTheProgramsOwnFilesIsRefused)
{
    const QString resources = QDir(ApplicationFolder::path()).filePath(QStringLiteral("Resources"));
    const struct {
        const char* name;
        QString destination;
    } cases[] = {
        {"the guide's own file", QDir(resources).filePath(QStringLiteral("README.md"))},
        {"a new file among the program's", QDir(resources).filePath(QStringLiteral("copy-of-the-guide.md"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the delegate, so it is destroyed after it and puts the file back once
        // the shell is gone.
        const RestoredFile restored(c.destination);
        const bool existed = QFileInfo::exists(c.destination);
        const QByteArray before = existed ? fileBytes(c.destination) : QByteArray();
        auto delegate = launched();
        settle();
        ASSERT_EQ(selectedTitle(*delegate), QStringLiteral("README.md"));
        typeIntoSource(*delegate, QStringLiteral("\nmy note"));

        AlertCatcher alerts;
        alerts.answerFileDialogs({c.destination});
        // The destination is refused only after the dialog has returned it, so one dialog and one
        // alert are expected, and the save reports false.
        EXPECT_FALSE(delegate->save(*delegate->selectedSessionID()));
        ASSERT_EQ(alerts.fileDialogCaptions(), QStringList{QStringLiteral("Save a Copy")});
        ASSERT_EQ(alerts.texts().size(), 1);
        // The alert names the chosen destination and not the open document: in the second case
        // copy-of-the-guide.md, although the tab is README.md.
        EXPECT_EQ(alerts.texts()[0],
            QStringLiteral("Could not save “") + QFileInfo(c.destination).fileName() + QStringLiteral("”"));
        EXPECT_EQ(alerts.informativeTexts()[0],
            QStringLiteral("It is one of Borvane Markdown's own files, which are never overwritten."));
        // For the new file this proves that the refused save created nothing; for the guide, that
        // it was not deleted.
        EXPECT_EQ(QFileInfo::exists(c.destination), existed);
        if (existed)
            EXPECT_EQ(fileBytes(c.destination), before);
        EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    }
}

TEST(Saving, ClosingTheGuideWithSaveAndACancelledCopyKeepsTheTab)
{
    auto delegate = launched();
    settle();
    typeIntoSource(*delegate, QStringLiteral("\nmine"));
    // Two answers are needed in turn: "Save" for the alert about unsaved changes, then the
    // cancelled file dialog that saving the guide opens. The cancelled save must also stop the
    // close, or the edit would be lost.
    AlertCatcher alerts({QStringLiteral("Save")});
    alerts.answerFileDialogs({QString()});
    delegate->closeCurrentTab();
    EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("README.md")});
    EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
}

struct BelongingCase {
    const char* name;
    QString path;
    bool belongs;
};

TEST(Saving, KnowsWhatBelongsToTheApplication)
{
    const QString folder = ApplicationFolder::path();
    const QString scratch = TestSupport::scratchHome();
    // A link from outside into the application folder.
    const QString link = QDir(scratch).filePath(QStringLiteral("into-app"));
    ASSERT_TRUE(QFile::link(QDir(folder).filePath(QStringLiteral("Resources")), link));
    // Only what lies inside the folder belongs, not the folder itself. Comparing raw text would
    // fail here: "-old" shares the prefix, the link has a different one, and
    // "/Resources/../../notes.md" starts inside but ends up beside the folder.
    const BelongingCase cases[] = {
        {"the guide", folder + "/Resources/README.md", true},
        {"a file that does not exist yet, in folders that do not either", folder + "/Contents/Info.plist", true},
        {"the application folder itself", folder, false},
        {"the folder with a trailing slash", folder + "/", false},
        {"a sibling whose name starts the same", folder + "-old/notes.md", false},
        {"a path that climbs out with ..", folder + "/Resources/../../notes.md", false},
        {"a path that climbs in with ..", folder + "/Resources/../Resources/README.md", true},
        {"a link into the application", link + "/README.md", true},
        {"the temporary folder", "/tmp/notes.md", false},
        {"the scratch home", scratch + "/notes.md", false},
    };
    for (const BelongingCase& c : cases)
        EXPECT_EQ(AppDelegate::belongsToTheApp(QUrl::fromLocalFile(c.path)), c.belongs) << c.name;
    // A web address is not a local file, so it does not belong even when it ends in the guide's
    // name.
    EXPECT_FALSE(AppDelegate::belongsToTheApp(QUrl(QStringLiteral("https://borvane.app/README.md"))));
}

} // namespace
