/*
 * Drives the source view of a launched shell with keystrokes, undo, pasting and tab switches, and
 * checks what each does to the open documents. A typed character must reach the session's
 * markdown, the edited marks and the statistics at once, while the preview render waits for a
 * single-shot timer that waitForTheLiveUpdate lets run out. Tests on several documents start from
 * twoDocumentsInTheSource and address tabs by title through named and select. Text, undo history
 * and caret are checked per document, since the tabs take turns in one source view. One test puts
 * a SourceDocument into a bare QTextEdit, without a shell.
 */
#include "DocumentSessionFixtures.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/ReaderWindow.h"
#include "views/PaneControls.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::DocumentSessionFixtures;

namespace {

// Runs the event loop until the pending live update has fired (or 30 s have gone, a
// bound a loaded machine cannot reach).
void waitForTheLiveUpdate(const AppDelegate& delegate)
{
    // ASSERT_NE returns from this helper, not from the calling test, which goes on after a
    // failure. The timer is null until an edit has scheduled an update, so call this after typing.
    ASSERT_NE(delegate.liveUpdate(), nullptr);
    // A single-shot timer turns inactive when it fires. The settle() afterwards gives layouts and
    // other queued work their turn before the caller looks at the views.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate.liveUpdate()->isActive(); }, 30000));
    settle();
}

// Two open documents, "one.md" selected, in the source view.
std::unique_ptr<AppDelegate> twoDocumentsInTheSource()
{
    const QString one = writeDocument(QStringLiteral("one.md"), "# One\n");
    const QString two = writeDocument(QStringLiteral("two.md"), "# Two\n");
    // The file named last ends up selected, so one.md comes second here and the tab order is
    // two.md, one.md.
    auto delegate = launched({two, one});
    delegate->setMode(ReaderMode::source);
    return delegate;
}

// Finds a session by its title. An unknown title fails the test, but a reference must still be
// returned, so the first session stands in; at least one document has to be open. The reference
// points into the delegate's own list, so use it before closing tabs.
const AppDelegate::DocumentSession& named(const AppDelegate& delegate, const QString& title)
{
    for (const AppDelegate::DocumentSession& session : delegate.sessions()) {
        if (session.title == title)
            return session;
    }
    ADD_FAILURE() << "no tab " << title.toStdString();
    return delegate.sessions().front();
}

// Switches tabs by id, the key selectSession takes. A wrong title is reported by named and then
// selects the first tab.
void select(AppDelegate& delegate, const QString& title)
{
    delegate.selectSession(named(delegate, title).id);
}

// Types "## More" one character at a time and checks after each key what must follow at once and
// what must wait, then lets the timer run out and expects a single render.
TEST(SourceEditing, AKeystrokeMarksTheDocumentAtOnceAndTheBurstRendersOnceAfterTheLastKey)
{
    const QString path = writeDocument(QStringLiteral("typed.md"), "# Typed\n");
    auto delegate = launched({path});
    delegate->setMode(ReaderMode::source);
    settle();
    caretToEnd(*delegate);
    // Created after settle(), so that renders belonging to the launch and the mode switch are not
    // counted.
    const SwapCounter renders(delegate->textView());
    const QString burst = QStringLiteral("## More");
    for (qsizetype i = 0; i < burst.size(); ++i) {
        type(*delegate, burst.mid(i, 1));
        // Everything but the preview follows the keystroke at once.
        const QString expected = QStringLiteral("# Typed\n") + burst.left(i + 1);
        EXPECT_EQ(selected(*delegate).markdown, expected);
        EXPECT_TRUE(selected(*delegate).hasUnsavedChanges);
        EXPECT_TRUE(delegate->tabBar()->tabs().front().isModified);
        EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("typed.md — Edited"));
        // Words are runs of characters between whitespace, so heading marks count too: the
        // finished text "# Typed\n## More" gives 4 words and 15 characters.
        EXPECT_EQ(delegate->statusBar()->statsLabel()->text(),
            StatusBarView::statisticsText(
                expected.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size(), expected.size(),
                2, 1));
        // The preview waits: one pending update, 0.2 s from this key.
        ASSERT_NE(delegate->liveUpdate(), nullptr);
        EXPECT_TRUE(delegate->liveUpdate()->isActive());
        EXPECT_TRUE(delegate->liveUpdate()->isSingleShot());
        EXPECT_EQ(delegate->liveUpdate()->interval(), 200);
        // Runs what is already queued without waiting out the 200 ms, so a render posted by the
        // keystroke itself would show up in the count.
        QApplication::processEvents();
        EXPECT_EQ(renders.count(), 0) << "no render per keystroke";
    }
    // The preview holds rendered text, so the heading reads "Typed" without its mark, and the
    // typed heading is still absent.
    EXPECT_TRUE(delegate->textView()->document()->toPlainText().startsWith(QStringLiteral("Typed")));
    EXPECT_FALSE(delegate->textView()->document()->toPlainText().contains(QStringLiteral("More")));

    waitForTheLiveUpdate(*delegate);
    EXPECT_EQ(renders.count(), 1) << "the whole burst renders once";
    EXPECT_TRUE(delegate->textView()->document()->toPlainText().contains(QStringLiteral("More")));
    // Asserted before back() is called, which is undefined on an empty list.
    ASSERT_EQ(delegate->headings().size(), 2u);
    EXPECT_EQ(delegate->headings().back().title, QStringLiteral("More"));
    // Nothing more follows on its own: no update is left pending.
    QApplication::processEvents();
    EXPECT_FALSE(delegate->liveUpdate()->isActive());
    EXPECT_EQ(renders.count(), 1);
}

// Typing "# " in front of "plain" makes the line a heading, so the update has to change its colour
// while the user is still editing it.
TEST(SourceEditing, TheLiveUpdateRecoloursInPlaceKeepingCaretAndHistory)
{
    const QString path = writeDocument(QStringLiteral("colour.md"), "plain\n");
    auto delegate = launched({path});
    delegate->setMode(ReaderMode::source);
    // Remembered to compare the pointer afterwards: a new document would lose the undo history and
    // the caret.
    QTextDocument* document = delegate->sourceTextView()->document();
    delegate->sourceTextView()->moveCursor(QTextCursor::Start);
    type(*delegate, QStringLiteral("# "));
    waitForTheLiveUpdate(*delegate);
    EXPECT_EQ(delegate->sourceTextView()->document(), document) << "the text is never replaced";
    // Two characters were typed at the start, so the caret belongs at 2; resetting the text would
    // send it back to 0.
    EXPECT_EQ(delegate->sourceTextView()->textCursor().position(), 2);
    EXPECT_TRUE(document->isUndoAvailable());
    // The new heading line carries the heading colour as a layout format.
    const QList<QTextLayout::FormatRange> formats = document->firstBlock().layout()->formats();
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats.front().format.foreground().color(), delegate->palette().heading.toQColor());
}

// The shell has to compare texts instead of trusting the change signal, or a mere format change
// would mark the file as edited.
TEST(SourceEditing, AChangeThatLeavesTheTextAsItWasIsNoEdit)
{
    const QString path = writeDocument(QStringLiteral("same.md"), "same text\n");
    auto delegate = launched({path});
    delegate->setMode(ReaderMode::source);
    // A change of character formats only: the text view reports it, the text is the same.
    QTextCursor cursor(delegate->sourceTextView()->document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    EXPECT_FALSE(selected(*delegate).hasUnsavedChanges);
    EXPECT_EQ(delegate->window()->windowTitle(), QStringLiteral("same.md"));
    // The timer is null until a first edit asks for it, so null shows that no update was
    // scheduled, not merely that one has already fired.
    EXPECT_EQ(delegate->liveUpdate(), nullptr) << "no live update was scheduled";
}

TEST(SourceEditing, UndoBelongsToEachDocumentAcrossTabSwitches)
{
    auto delegate = twoDocumentsInTheSource();
    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("first edit"));
    select(*delegate, QStringLiteral("two.md"));
    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("second edit"));

    // Undo in one.md takes back one.md's edit, never two.md's.
    select(*delegate, QStringLiteral("one.md"));
    EXPECT_TRUE(delegate->sourceTextView()->document()->isUndoAvailable());
    // Qt merges characters typed one after another into one undo step, so a single undo takes back
    // all of "first edit".
    delegate->undoEdit();
    EXPECT_EQ(named(*delegate, QStringLiteral("one.md")).markdown, QStringLiteral("# One\n"));
    EXPECT_EQ(named(*delegate, QStringLiteral("two.md")).markdown, QStringLiteral("# Two\nsecond edit"));
    // Back at the file's text, the document stays marked.
    EXPECT_TRUE(named(*delegate, QStringLiteral("one.md")).hasUnsavedChanges);
    EXPECT_FALSE(delegate->sourceTextView()->document()->isUndoAvailable());
    // The history of one.md is now empty. A further undo must stop there and not reach the edit in
    // two.md.
    delegate->undoEdit();
    EXPECT_EQ(named(*delegate, QStringLiteral("two.md")).markdown, QStringLiteral("# Two\nsecond edit"));

    select(*delegate, QStringLiteral("two.md"));
    delegate->undoEdit();
    EXPECT_EQ(named(*delegate, QStringLiteral("two.md")).markdown, QStringLiteral("# Two\n"));
    EXPECT_EQ(sourceText(*delegate), QStringLiteral("# Two\n"));
    delegate->redoEdit();
    EXPECT_EQ(named(*delegate, QStringLiteral("two.md")).markdown, QStringLiteral("# Two\nsecond edit"));

    select(*delegate, QStringLiteral("one.md"));
    // The redo step of one.md has survived two tab switches and the undo and redo made in two.md.
    delegate->redoEdit();
    EXPECT_EQ(named(*delegate, QStringLiteral("one.md")).markdown, QStringLiteral("# One\nfirst edit"));
}

TEST(SourceEditing, TheCaretBelongsToEachDocument)
{
    auto delegate = twoDocumentsInTheSource();
    QTextCursor cursor = delegate->sourceTextView()->textCursor();
    cursor.setPosition(2);
    // Anchor 2 and caret 5 select "One" in "# One\n". Both ends are checked later, so restoring
    // the caret alone would not be enough.
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    delegate->sourceTextView()->setTextCursor(cursor);
    select(*delegate, QStringLiteral("two.md"));
    EXPECT_EQ(delegate->sourceTextView()->textCursor().position(), 0) << "a document shown first starts at the top";
    caretToEnd(*delegate);
    select(*delegate, QStringLiteral("one.md"));
    EXPECT_EQ(delegate->sourceTextView()->textCursor().anchor(), 2);
    EXPECT_EQ(delegate->sourceTextView()->textCursor().position(), 5);
    select(*delegate, QStringLiteral("two.md"));
    // "# Two\n" has six characters, so 6 is the end position where caretToEnd left it.
    EXPECT_EQ(delegate->sourceTextView()->textCursor().position(), 6);
}

// undoEdit works on the active text view. While that is the preview, the hidden source must not
// change unseen.
TEST(SourceEditing, UndoWhileOnlyThePreviewShowsDoesNothing)
{
    auto delegate = twoDocumentsInTheSource();
    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("kept"));
    delegate->setMode(ReaderMode::preview);
    ASSERT_EQ(delegate->activeTextView(), delegate->textView());
    delegate->undoEdit();
    EXPECT_EQ(selected(*delegate).markdown, QStringLiteral("# One\nkept"));
    EXPECT_EQ(sourceText(*delegate), QStringLiteral("# One\nkept"));

    // With the split, the source is the active view even in the Preview mode.
    delegate->togglePane(ReaderPane::split);
    ASSERT_EQ(delegate->activeTextView(), delegate->sourceTextView());
    // The step refused before is still in the history and is taken back now that the source is
    // active.
    delegate->undoEdit();
    EXPECT_EQ(selected(*delegate).markdown, QStringLiteral("# One\n"));
}

// Runs changes the shell makes itself, such as switching, recolouring and refonting, and checks
// after each that no document counts as edited. Format changes also raise the document's change
// signals, which is why these could be mistaken for typing.
TEST(SourceEditing, TheShellsOwnChangesNeverMarkADocument)
{
    auto delegate = twoDocumentsInTheSource();
    // The order matters, as each step starts from the state the last one left: the switch to the
    // preview comes late so that the steps before it act on a visible source view.
    const std::function<void()> changes[] = {
        [&] { select(*delegate, QStringLiteral("two.md")); },
        [&] { select(*delegate, QStringLiteral("one.md")); },
        [&] { delegate->applyTheme(); },
        [&] {
            // Stored first, because applyEditorFont takes the font's name from the settings.
            SettingsStore::setValue(SettingsKeys::editorFontName, QStringLiteral("DejaVu Sans"));
            delegate->applyEditorFont();
        },
        [&] { delegate->setZoomedFontSize(20); },
        [&] { delegate->optionsDidChange(); },
        [&] { delegate->setMode(ReaderMode::preview); },
        [&] { delegate->render(); },
    };
    for (const auto& change : changes) {
        change();
        // Lets deferred recolouring happen before the checks, so that a late mark is blamed on the
        // change that caused it.
        settle();
        // Looks at both documents, as a change may also touch the one not shown.
        for (const AppDelegate::DocumentSession& session : delegate->sessions()) {
            EXPECT_FALSE(session.hasUnsavedChanges) << session.title.toStdString();
            EXPECT_FALSE(session.source.document()->isModified()) << session.title.toStdString();
            EXPECT_FALSE(session.source.document()->isUndoAvailable()) << session.title.toStdString();
        }
        EXPECT_FALSE(delegate->window()->windowTitle().contains(QStringLiteral("Edited")));
        EXPECT_EQ(delegate->liveUpdate(), nullptr);
    }
}

// The closed session owns the document the view is showing, so the view has to move on to the
// remaining one and still take keystrokes.
TEST(SourceEditing, ClosingTheShownDocumentLeavesTheSourceViewWorking)
{
    auto delegate = twoDocumentsInTheSource();
    delegate->closeSession(named(*delegate, QStringLiteral("one.md")).id);
    ASSERT_EQ(titles(*delegate), QStringList{QStringLiteral("two.md")});
    EXPECT_EQ(sourceText(*delegate), QStringLiteral("# Two\n"));
    caretToEnd(*delegate);
    type(*delegate, QStringLiteral("after"));
    EXPECT_EQ(selected(*delegate).markdown, QStringLiteral("# Two\nafter"));
}

// The view is declared outside the block, so it outlives the source whose document it shows. When
// the block ends, the view must be given an empty document in place of the deleted one.
TEST(SourceEditing, ADocumentDeletedWhileShownLeavesTheViewAnEmptyDocument)
{
    QTextEdit view;
    {
        SourceDocument source(QStringLiteral("text"), QSizeF(40, 28), QFont());
        source.showIn(view);
        ASSERT_TRUE(source.isShownIn(view));
        // A move keeps the document shown and hands it on.
        SourceDocument moved(std::move(source));
        EXPECT_TRUE(moved.isShownIn(view));
        // The document now belongs to `moved`, so the end of that object, not of the emptied
        // `source`, decides what the view shows next.
        EXPECT_EQ(source.document(), nullptr);
    }
    EXPECT_EQ(view.document()->toPlainText(), QString());
    // Typing shows that the view has a working document of its own and not just an empty look.
    QTest::keyClicks(&view, QStringLiteral("ok"));
    EXPECT_EQ(view.document()->toPlainText(), QStringLiteral("ok"));
}

} // namespace

// Pasted or dropped content enters the source as its characters only: formatting
// and pictures from another program never reach the document's text.
TEST(SourceEditing, PastedRichTextArrivesAsPlainCharacters)
{
    const QString path = writeDocument(QStringLiteral("pasted.md"), "# Pasted\n");
    auto delegate = launched({path});
    delegate->setMode(ReaderMode::source);
    caretToEnd(*delegate);
    auto* rich = new QMimeData; // the clipboard takes it over
    // The clipboard offers two forms. Inserted as HTML, the picture would leave an object
    // replacement character in the text, so the exact comparison below tells which form was taken.
    rich->setHtml(QStringLiteral("<b>bold</b> <img src=\"data:image/png;base64,iVBORw0KGgo=\"> words"));
    rich->setText(QStringLiteral("bold words"));
    QApplication::clipboard()->setMimeData(rich);
    delegate->sourceTextView()->paste();
    EXPECT_EQ(sourceText(*delegate), QStringLiteral("# Pasted\nbold words"));
    EXPECT_EQ(selected(*delegate).markdown, QStringLiteral("# Pasted\nbold words"));
}
