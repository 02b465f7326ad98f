/*
 * Closes tabs in a launched shell and checks who is selected next, what the unsaved-changes
 * question says and does, and what the window shows meanwhile. The documents come from the shared
 * fixtures, which leave the last opened one selected, and text typed into the source makes a
 * document modified. A test that expects a question installs its answer before closing, because
 * the close call returns only once the question has been answered. The results are then read back
 * from the sessions, the tab bar, the window title, the bytes on disk or the highlighted row of
 * the folder listing.
 */
#include "ClosingFixtures.h"

#include "platform/ModalDialogs.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "views/DirectoryPanel.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <optional>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

// The order matters: launchedWith opens them left to right, so c.md is the selected tab until a
// test selects another.
const QStringList threeTabs{QStringLiteral("a.md"), QStringLiteral("b.md"), QStringLiteral("c.md")};

// One row of the selection table: the tab selected beforehand, the tab closed, and the tabs and
// selection expected afterwards.
struct CloseCase {
    const char* name;
    QString selected;
    QString closed;
    QStringList remaining;
    QString selectedAfter;
};

TEST(ClosingTabs, SelectsTheNeighbourByTheTable)
{
    // The tab that moves into the closed tab's place is selected, or the new last one if there is
    // none. Closing b.md at index 1 of a, b, c leaves a, c, so index 1 is now c.md; closing c.md
    // at index 2 leaves only indexes 0 and 1, so b.md is taken.
    const CloseCase cases[] = {
        {"the selected middle tab gives way to its right neighbour", "b.md", "b.md", {"a.md", "c.md"}, "c.md"},
        {"the selected last tab gives way to the new last tab", "c.md", "c.md", {"a.md", "b.md"}, "b.md"},
        {"the selected first tab gives way to the next", "a.md", "a.md", {"b.md", "c.md"}, "b.md"},
        {"an unselected tab leaves the selection alone", "a.md", "b.md", {"a.md", "c.md"}, "a.md"},
        {"an unselected tab after the selected one", "b.md", "c.md", {"a.md", "b.md"}, "b.md"},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = launchedWith(threeTabs);
        // Launching leaves c.md selected, so the row's own starting selection has to be set before
        // the close.
        delegate->selectSession(idOf(*delegate, c.selected));
        AlertCatcher alerts;
        delegate->closeSession(idOf(*delegate, c.closed));
        EXPECT_EQ(titles(*delegate), c.remaining);
        EXPECT_EQ(selectedTitle(*delegate), c.selectedAfter);
        // The title is the bare file name, because an unmodified document carries no edited mark.
        EXPECT_EQ(delegate->window()->windowTitle(), c.selectedAfter);
        EXPECT_EQ(delegate->tabBar()->tabs().size(), 2u);
        // The tab bar reports a selected ID of its own, which has to agree with the shell's after
        // the tabs have moved up.
        EXPECT_EQ(delegate->tabBar()->selectedID(), delegate->selectedSessionID());
        EXPECT_TRUE(alerts.texts().isEmpty()) << "an unmodified tab closes without a question";
    }
}

TEST(ClosingTabs, ClosingTheOnlyTabShowsTheEmptyState)
{
    auto delegate = launchedWith({QStringLiteral("only.md")});
    delegate->closeCurrentTab();
    EXPECT_TRUE(delegate->sessions().empty());
    EXPECT_FALSE(delegate->selectedSessionID());
    // With no document to name, the title falls back to the application's name.
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("Borvane Markdown"));
    EXPECT_TRUE(delegate->tabBar()->tabs().empty());
    // Nothing selected: Close Tab and Save do nothing, and nothing is asked.
    AlertCatcher alerts;
    delegate->closeCurrentTab();
    delegate->saveDocument();
    settle();
    EXPECT_TRUE(alerts.texts().isEmpty());
}

TEST(ClosingTabs, AnUnknownIDClosesNothing)
{
    auto delegate = launchedWith(threeTabs);
    // A freshly created UUID matches no open session, so the tabs and the selection must both stay
    // as launched.
    delegate->closeSession(QUuid::createUuid());
    EXPECT_EQ(titles(*delegate), threeTabs);
    EXPECT_EQ(selectedTitle(*delegate), QStringLiteral("c.md"));
}

TEST(ClosingTabs, AsksAboutAModifiedDocumentInPlainText)
{
    // A title that looks like markup is shown as written.
    auto delegate = launchedWith({QStringLiteral("<b>bold&amp;.md")});
    typeIntoSource(*delegate, QStringLiteral("more"));
    // Cancel leaves the document open, so this test looks at the wording of the question and not
    // at its outcome.
    AlertCatcher alerts({QStringLiteral("Cancel")});
    delegate->closeCurrentTab();
    ASSERT_EQ(alerts.texts().size(), 1);
    EXPECT_EQ(alerts.texts()[0], QStringLiteral("Save changes to “<b>bold&amp;.md”?"));
    EXPECT_EQ(alerts.informativeTexts()[0], QStringLiteral("Your changes will be lost if you don't save them."));
    // With automatic text detection a message box could treat the tag in this title as formatting
    // and hide it from the user.
    EXPECT_EQ(alerts.formats()[0], Qt::PlainText);
    EXPECT_EQ(alerts.buttons()[0],
        (QStringList{QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}));
}

// One answer to the question, with whether the tab closes and the exact bytes the file must hold
// afterwards.
struct AnswerCase {
    const char* name;
    QString answer;
    bool closed;
    QByteArray fileAfter;
};

TEST(ClosingTabs, FollowsEachAnswerToTheQuestion)
{
    // The file starts as "# note.md\n" and "more" is typed at its end, so only a save can turn its
    // bytes into "# note.md\nmore".
    const AnswerCase cases[] = {
        {"Save writes the text and closes", "Save", true, "# note.md\nmore"},
        {"Don't Save closes without writing", "Don't Save", true, "# note.md\n"},
        {"Cancel keeps the tab as it was", "Cancel", false, "# note.md\n"},
        {"Escape is Cancel", "", false, "# note.md\n"},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = launchedWith({QStringLiteral("keep.md"), QStringLiteral("note.md")});
        // The path is copied out now because the session is gone once the tab has closed.
        const QString path = delegate->selectedSession()->url->toLocalFile();
        typeIntoSource(*delegate, QStringLiteral("more"));
        // An unmodified document would close without a question, and the answer below would never
        // be used.
        ASSERT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
        AlertCatcher alerts({c.answer});
        delegate->closeCurrentTab();
        EXPECT_EQ(alerts.texts().size(), 1);
        EXPECT_EQ(fileBytes(path), c.fileAfter);
        if (c.closed) {
            EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("keep.md")});
            EXPECT_EQ(selectedTitle(*delegate), QStringLiteral("keep.md"));
        } else {
            EXPECT_EQ(titles(*delegate), (QStringList{QStringLiteral("keep.md"), QStringLiteral("note.md")}));
            EXPECT_EQ(selectedTitle(*delegate), QStringLiteral("note.md"));
            // Cancelling must lose nothing: the typed text stays in the session and the document
            // still counts as modified, although the file has the old bytes.
            EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
            EXPECT_EQ(delegate->selectedSession()->markdown, QStringLiteral("# note.md\nmore"));
            EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("note.md — Edited"));
        }
    }
}

TEST(ClosingTabs, AFailedSaveKeepsTheTabModified)
{
    // The document gets a folder of its own, so that removing the folder takes away the place to
    // save to and nothing else.
    auto delegate = launchedWith({QStringLiteral("gone/note.md")});
    typeIntoSource(*delegate, QStringLiteral("more"));
    // The document's folder disappears before the save.
    ASSERT_TRUE(QDir(QDir(TestSupport::scratchHome()).filePath(QStringLiteral("gone"))).removeRecursively());
    AlertCatcher alerts({QStringLiteral("Save")});
    delegate->closeCurrentTab();
    // The first alert is the question and the second reports the failed save. The count is
    // asserted because index 1 is read below.
    ASSERT_EQ(alerts.texts().size(), 2);
    EXPECT_EQ(alerts.texts()[1], QStringLiteral("Could not save “note.md”"));
    EXPECT_FALSE(alerts.informativeTexts()[1].isEmpty());
    EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("note.md")});
    EXPECT_TRUE(delegate->selectedSession()->hasUnsavedChanges);
    // The tab's own modified mark is checked as well as the session's flag, since the tab bar
    // holds its own copy of the tabs.
    EXPECT_TRUE(delegate->tabBar()->tabs().front().isModified);
}

// The names of the listing's selected rows.
QStringList selectedInListing(const AppDelegate& delegate)
{
    QStringList names;
    // The selection model gives its indexes in no promised order, which does not matter here as
    // the tests expect one name at most.
    for (const QModelIndex& index : delegate.directoryPanel()->outlineView()->selectionModel()->selectedIndexes())
        names.append(index.data().toString());
    return names;
}

// Clicks the listing's row of that name with the mouse.
void clickInListing(AppDelegate& delegate, const QString& name)
{
    QTreeView* tree = delegate.directoryPanel()->outlineView();
    // The search starts at the first top-level row, goes down into child rows and stops at the
    // first hit, so it finds one index or none.
    const QModelIndexList found = tree->model()->match(
        tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    // A failed assertion returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    const QRect row = tree->visualRect(found.front());
    // A row that is not laid out, such as one inside a collapsed folder, has no valid rectangle
    // and cannot be clicked.
    ASSERT_TRUE(row.isValid()) << name.toStdString();
    // visualRect is in viewport coordinates, so the click has to go to the viewport and not to the
    // tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    settle();
}

TEST(ClosingTabs, TheFolderListingHighlightsTheSelectedTabsFileOnly)
{
    const QString a = writeDocument(QStringLiteral("notes/a.md"), "# a\n");
    writeDocument(QStringLiteral("notes/b.md"), "# b\n");
    writeDocument(QStringLiteral("notes/sub/deep.md"), "# deep\n");
    // Both settings are stored before the launch so that the shell comes up with the panel open on
    // the notes folder.
    SettingsStore::setValue(SettingsKeys::currentDirectory, QFileInfo(a).absolutePath());
    SettingsStore::setValue(SettingsKeys::directoryPanelVisible, true);
    auto delegate = launched();
    settle();
    // Launching without paths opens README.md, which lies outside the notes folder and so serves
    // as the tab with no row in the listing.
    ASSERT_EQ(titles(*delegate), QStringList{QStringLiteral("README.md")});

    clickInListing(*delegate, QStringLiteral("a.md"));
    clickInListing(*delegate, QStringLiteral("b.md"));
    // Each click on a file row adds a tab at the end and selects it.
    ASSERT_EQ(titles(*delegate), (QStringList{"README.md", "a.md", "b.md"}));
    EXPECT_EQ(selectedInListing(*delegate), QStringList{QStringLiteral("b.md")});

    // Another tab selected: its file is highlighted; a tab whose file is not listed
    // leaves nothing highlighted.
    delegate->selectSession(idOf(*delegate, QStringLiteral("a.md")));
    EXPECT_EQ(selectedInListing(*delegate), QStringList{QStringLiteral("a.md")});
    delegate->selectSession(idOf(*delegate, QStringLiteral("README.md")));
    EXPECT_EQ(selectedInListing(*delegate), QStringList());

    // Closing the selected tab: the neighbour that is selected now is highlighted.
    delegate->selectSession(idOf(*delegate, QStringLiteral("a.md")));
    // The tabs are README.md, a.md, b.md. Closing a.md puts b.md at index 1, and closing that one
    // leaves only README.md, which has no row to highlight.
    delegate->closeCurrentTab();
    EXPECT_EQ(selectedTitle(*delegate), QStringLiteral("b.md"));
    EXPECT_EQ(selectedInListing(*delegate), QStringList{QStringLiteral("b.md")});
    delegate->closeCurrentTab();
    EXPECT_EQ(selectedTitle(*delegate), QStringLiteral("README.md"));
    EXPECT_EQ(selectedInListing(*delegate), QStringList());

    // A click on a folder row hands on the highlighted file, so a closed document
    // must not come back from it.
    clickInListing(*delegate, QStringLiteral("sub"));
    EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("README.md")});
}

// Answers the unsaved-changes question with "Don't Save" while it lives, and keeps
// what the window showed when the alert went away and one event loop turn later.
class DontSaveAnswer {
public:
    // The preview is read again from later callbacks, so it must outlive the box and the event
    // loop turn that follows.
    explicit DontSaveAnswer(const QTextEdit* preview)
    {
        // The answerer is one shared hook, so the previous one is kept for the destructor to put
        // back.
        m_previous = ModalDialogs::setAnswerer([this, preview](QDialog& dialog) {
            // The cast is unchecked: only message boxes may be raised while this object lives.
            auto& box = static_cast<QMessageBox&>(dialog);
            // The connection and the timer capture this object without a context to cancel them,
            // so it has to stay alive until both have run.
            QObject::connect(&box, &QObject::destroyed, [this, preview] {
                ++m_alertsGone;
                m_shownWhenGone = preview->toPlainText();
                // The first turn of the event loop after the alert went away.
                QTimer::singleShot(0, [this, preview] { m_shownAtNextTurn = preview->toPlainText(); });
            });
            // A real click lets the box set its own result, which is why the result is read only
            // after the loop.
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == QStringLiteral("Don't Save"))
                    button->click();
            }
            return box.result();
        });
    }
    ~DontSaveAnswer() { ModalDialogs::setAnswerer(m_previous); }
    // The installed callbacks point to this very object, so a copy would restore the hook twice
    // and record nothing.
    DontSaveAnswer(const DontSaveAnswer&) = delete;
    DontSaveAnswer& operator=(const DontSaveAnswer&) = delete;

    int alertsGone() const { return m_alertsGone; }
    const QString& shownWhenGone() const { return m_shownWhenGone; }
    // Empty until the timer has fired, which keeps "not run yet" apart from a preview that showed
    // no text.
    const std::optional<QString>& shownAtNextTurn() const { return m_shownAtNextTurn; }

private:
    ModalDialogs::Answerer m_previous;
    int m_alertsGone = 0;
    QString m_shownWhenGone;
    std::optional<QString> m_shownAtNextTurn;
};

TEST(ClosingTabs, TheAlertGoesBeforeTheNeighbourRenders)
{
    struct Case {
        const char* name;
        bool closedIsSelected; // else the neighbour is selected and the other tab's box clicked
    };
    for (const Case c : {Case{"the selected tab", true}, Case{"a tab beside the selected one", false}}) {
        SCOPED_TRACE(c.name);
        auto delegate = launchedWith({QStringLiteral("large.md"), QStringLiteral("note.md")});
        typeIntoSource(*delegate, QStringLiteral("more"));
        // The ID is taken by title now, because in the second case note.md is no longer the
        // selected document when it is closed.
        const QUuid note = idOf(*delegate, QStringLiteral("note.md"));
        if (!c.closedIsSelected) {
            delegate->selectSession(idOf(*delegate, QStringLiteral("large.md")));
            // The preview still shows the note's text until the large document renders.
            delegate->textView()->setPlainText(QStringLiteral("before"));
        }
        // The note's text in the first case and the marker "before" in the second. Neither equals
        // the rendered "large.md", so a render that comes too early shows up as a difference.
        const QString before = delegate->textView()->toPlainText();
        // Declared after the delegate, so it is destroyed first and never outlives the preview it
        // reads.
        DontSaveAnswer answer(delegate->textView());

        // No events are processed between this call and processEvents below, so the checks in
        // between see the state the close itself left behind.
        delegate->closeSession(note);
        ASSERT_EQ(answer.alertsGone(), 1);
        EXPECT_EQ(titles(*delegate), QStringList{QStringLiteral("large.md")});
        EXPECT_EQ(selectedTitle(*delegate), QStringLiteral("large.md"));
        EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("large.md"));
        // Nothing rendered while the alert was still there, nor before the event loop
        // had a turn to take it off the screen.
        EXPECT_EQ(answer.shownWhenGone(), before);
        EXPECT_EQ(delegate->textView()->toPlainText(), before);
        // What is typed meanwhile goes into the document that stays.
        EXPECT_EQ(delegate->sourceTextView()->document(),
            sessionTitled(*delegate, QStringLiteral("large.md"))->source.document());

        QApplication::processEvents();
        // The timer was queued when the box was destroyed, and this assertion also guards the
        // dereference on the next line.
        ASSERT_TRUE(answer.shownAtNextTurn());
        // The timer still found the old text although the same processEvents call renders the new
        // one, so the render comes after that turn.
        EXPECT_EQ(*answer.shownAtNextTurn(), before);
        EXPECT_EQ(delegate->textView()->toPlainText().trimmed(), QStringLiteral("large.md"))
            << "rendered one turn later";
    }
}

} // namespace
