/*
 * Drives a ReaderTextView on its own, without a reader window, through key events, document swaps
 * and its find bar. The navigation tests build a view, hook a recording callback to it, send a
 * list of presses as synchronous events, then compare the reported requests, the accepted events
 * and whether a g is still pending. The swap tests hand documents to replaceDocument and watch
 * ownership through QPointer, which turns null as soon as a document is destroyed. The last ones
 * follow the find bar and highlights, whose cursors must not outlive the text they point into.
 */
#include "HighlightChecks.h"

#include "shell/FindBar.h"
#include "shell/FindIndicator.h"
#include "shell/ReaderTextView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::HighlightChecks;
using Key = ReaderNavigation::Key;

namespace {

// One key press: its characters, modifiers and what is expected of it.
struct Press {
    // Empty stands for a key that types nothing; keyCode then sends the left arrow.
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Takes the code from the first character in upper case, as Qt numbers its letter keys: "g" and
// "G" both give Key_G, so only the text and the modifiers tell the two presses apart.
int keyCode(const QString& text)
{
    return text.isEmpty() ? Qt::Key_Left : QChar(text.at(0)).toUpper().unicode();
}

// Sends the presses to the view; answers, per press, whether the view used it up
// (the event stayed accepted) rather than letting it go on.
std::vector<bool> send(ReaderTextView& view, const std::vector<Press>& presses)
{
    std::vector<bool> used;
    for (const Press& press : presses) {
        // A new event starts out accepted, so false in the result means that the view ignored it.
        // The view has no parent here to which an ignored key could pass.
        QKeyEvent event(QEvent::KeyPress, keyCode(press.text), press.modifiers, press.text);
        QApplication::sendEvent(&view, &event);
        used.push_back(event.isAccepted());
    }
    return used;
}

// Records the requests a view makes and answers each with the same value. The callback keeps a
// pointer to this object, so it must stay in place for as long as keys are sent to the view.
struct Navigator {
    std::vector<Key> keys;
    bool answer = true;

    void attach(ReaderTextView& view)
    {
        view.onNavigationKey = [this](Key key) {
            keys.push_back(key);
            return answer;
        };
    }
};

// The caller owns the view. Read-only is what turns navigation on: an editable view types the same
// keys as text.
ReaderTextView* preview()
{
    auto* view = new ReaderTextView;
    view->setReadOnly(true);
    view->setPlainText(QStringLiteral("Some text to read"));
    return view;
}

struct SequenceCase {
    const char* name;
    std::vector<Press> presses;
    bool answer;
    std::vector<Key> reported;
    bool pendingAfter;
};

TEST(ReaderTextViewTest, TurnsTheNavigationKeysIntoRequests)
{
    // In "g x g" the first g arms, x disarms and the last g arms again: nothing is reported and a
    // g is left pending. A modifier rules the letter out except for G, which is expected with
    // Shift.
    const SequenceCase cases[] = {
        {"j and k", {{"j"}, {"k"}}, true, {Key::down, Key::up}, false},
        {"Shift-j and Shift-k go on", {{"j", Qt::ShiftModifier}, {"k", Qt::ShiftModifier}}, true, {}, false},
        {"G with Shift", {{"G", Qt::ShiftModifier}}, true, {Key::bottom}, false},
        {"g g is top", {{"g"}, {"g"}}, true, {Key::top}, false},
        {"g x g arms again", {{"g"}, {"x"}, {"g"}}, true, {}, true},
        {"g then j moves down and clears", {{"g"}, {"j"}}, true, {Key::down}, false},
        {"g then G goes to the bottom", {{"g"}, {"G", Qt::ShiftModifier}}, true, {Key::bottom}, false},
        {"Ctrl-G clears a pending g", {{"g"}, {"g", Qt::ControlModifier}}, true, {}, false},
        {"a key without characters clears a pending g", {{"g"}, {""}}, true, {}, false},
        {"Shift-g (caps lock) is not a g", {{"g", Qt::ShiftModifier}}, true, {}, false},
        {"a declined j is offered and goes on", {{"j"}}, false, {Key::down}, false},
        {"a declined g g offers top", {{"g"}, {"g"}}, false, {Key::top}, false},
    };
    for (const SequenceCase& c : cases) {
        std::unique_ptr<ReaderTextView> view(preview());
        Navigator navigator;
        navigator.answer = c.answer;
        navigator.attach(*view);
        send(*view, c.presses);
        EXPECT_EQ(navigator.keys, c.reported) << c.name;
        EXPECT_EQ(view->pendingG(), c.pendingAfter) << c.name;
    }
}

TEST(ReaderTextViewTest, UsesUpOnlyTheKeysItTakes)
{
    std::unique_ptr<ReaderTextView> view(preview());
    Navigator navigator;
    navigator.attach(*view);
    // j used; a first g held back; the second g used as top.
    EXPECT_EQ(send(*view, {{"j"}, {"g"}, {"g"}}), (std::vector<bool>{true, true, true}));

    // The last g above completed a pair, so none is pending and the same presses start afresh.
    navigator.answer = false;
    // Declined: j goes on to the read-only text edit, which ignores it; the first g
    // is still held back, the second goes on.
    EXPECT_EQ(send(*view, {{"j"}, {"g"}, {"g"}}), (std::vector<bool>{false, true, false}));
}

TEST(ReaderTextViewTest, WithoutACallbackOnlyALoneGIsHeldBack)
{
    std::unique_ptr<ReaderTextView> view(preview());
    // The first g is held back before anything is asked of a callback; the second finds none to
    // take it and goes on, yet still clears the pending state.
    EXPECT_EQ(
        send(*view, {{"j"}, {"G", Qt::ShiftModifier}, {"g"}, {"g"}}), (std::vector<bool>{false, false, true, false}));
    EXPECT_FALSE(view->pendingG());
}

TEST(ReaderTextViewTest, TheEditableViewNeverNavigates)
{
    ReaderTextView view;
    Navigator navigator;
    navigator.attach(view);
    send(view, {{"g"}, {"g"}, {"j"}, {"G", Qt::ShiftModifier}});
    EXPECT_TRUE(navigator.keys.empty());
    EXPECT_FALSE(view.pendingG());
    EXPECT_EQ(view.document()->toPlainText(), QStringLiteral("ggjG"));
}

TEST(ReaderTextViewTest, LeavesFileDragsToTheWindow)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.md"))});
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/notes.md"))});
    QMimeData text;
    text.setText(QStringLiteral("plain words"));
    EXPECT_TRUE(ReaderTextView::holdsFileURLs(&files));
    EXPECT_FALSE(ReaderTextView::holdsFileURLs(&web));
    EXPECT_FALSE(ReaderTextView::holdsFileURLs(&text));
    EXPECT_FALSE(ReaderTextView::holdsFileURLs(nullptr));
}

TEST(ReaderTextViewTest, KeepsItsInsetOnEveryDocumentItShows)
{
    ReaderTextView view;
    view.setTextContainerInset(QSizeF(40, 28));
    // Qt keeps the cursor width with the document's layout, so a swapped-in document would bring
    // the default back unless the view carries its own width over.
    view.setCursorWidth(0);
    auto* document = new QTextDocument;
    document->setPlainText(QStringLiteral("text"));
    // Start with no undo step and no modified flag, so that either one found after the swap could
    // only come from the view's own changes.
    document->clearUndoRedoStacks();
    document->setModified(false);
    view.replaceDocument(document);
    EXPECT_EQ(view.document(), document);
    EXPECT_EQ(document->parent(), &view);
    EXPECT_EQ(view.cursorWidth(), 0);
    const QTextFrameFormat format = document->rootFrame()->frameFormat();
    EXPECT_DOUBLE_EQ(format.leftMargin(), 40);
    EXPECT_DOUBLE_EQ(format.rightMargin(), 40);
    EXPECT_DOUBLE_EQ(format.topMargin(), 28);
    EXPECT_DOUBLE_EQ(format.bottomMargin(), 28);
    // The margins are no edit.
    EXPECT_FALSE(document->isModified());
    EXPECT_FALSE(document->isUndoAvailable());
}

TEST(ReaderTextViewTest, FreesEachDocumentItOwnedWhenTheNextReplacesIt)
{
    ReaderTextView view;
    auto* kept = new QTextDocument;
    QPointer<QTextDocument> previous;
    // No event loop runs between the rounds, so the earlier document must be deleted within
    // replaceDocument itself, not later. Round 0 has nothing to track and passes on the null
    // pointer.
    for (int round = 0; round < 20; ++round) {
        auto* document = new QTextDocument;
        document->setPlainText(QStringLiteral("render %1").arg(round));
        view.replaceDocument(document);
        EXPECT_TRUE(previous.isNull()) << "the document of the render before " << round << " still exists";
        previous = document;
    }
    // The view holds the document it shows, besides what its own editor keeps.
    const qsizetype owned = view.findChildren<QTextDocument*>().size();
    view.replaceDocument(new QTextDocument);
    EXPECT_EQ(view.findChildren<QTextDocument*>().size(), owned);

    // A document shown through the plain swap belongs to its own owner and stays.
    const QPointer<QTextDocument> stays(kept);
    view.setDocument(kept);
    view.replaceDocument(new QTextDocument);
    ASSERT_FALSE(stays.isNull());
    EXPECT_EQ(kept->parent(), nullptr);
    delete kept;
}

TEST(ReaderTextViewTest, ACaretMovedByASwapIsKnownAsSuch)
{
    ReaderTextView view;
    std::vector<bool> swapping;
    QObject::connect(
        &view, &QTextEdit::cursorPositionChanged, &view, [&] { swapping.push_back(view.isSwappingDocument()); });
    auto* document = new QTextDocument;
    document->setPlainText(QStringLiteral("text"));
    view.replaceDocument(document);
    // Without a single signal the comparison below would match two empty lists and prove nothing.
    ASSERT_FALSE(swapping.empty());
    EXPECT_EQ(swapping, std::vector<bool>(swapping.size(), true));
    EXPECT_FALSE(view.isSwappingDocument());

    swapping.clear();
    // The swap left the caret at 0; moving it to 4 gives one signal, now outside a swap.
    view.moveCursor(QTextCursor::End);
    EXPECT_EQ(swapping, std::vector<bool>{false});
}

TEST(ReaderTextViewTest, LetsGoOfTheDocumentItReplaces)
{
    ReaderTextView view;
    view.setUsesFindBar(true);
    auto* first = new QTextDocument;
    first->setPlainText(QStringLiteral("A heading\n\nsome words to find"));
    view.replaceDocument(first);
    // A jump's highlight and a find match, both in the document shown now.
    FindIndicator::show(view, TextRange{0, 9}, Color::sRGB(1, 1, 0));
    view.performTextFinderAction(FindBar::showFindInterface);
    view.findBar()->searchField()->setText(QStringLiteral("words"));
    ASSERT_TRUE(view.findBar()->findMatch(false));
    const QPointer<QTextDocument> replaced(first);

    auto* second = new QTextDocument;
    second->setPlainText(QStringLiteral("A heading\n\nsome other words"));
    view.replaceDocument(second);
    ASSERT_TRUE(replaced.isNull());
    EXPECT_TRUE(selectionsPointIntoItsDocument(view));
    EXPECT_FALSE(FindIndicator::isShown(view)) << "the highlight belonged to the replaced text";
    EXPECT_EQ(view.textCursor().document(), second);
    // The highlight's own end, after the swap, and a new search.
    outliveAHighlight();
    EXPECT_FALSE(FindIndicator::isShown(view));
    // The search text outlives the swap: "words" is found again, now in the second document, from
    // the caret the swap set.
    EXPECT_TRUE(view.findBar()->findMatch(false));
    EXPECT_EQ(view.textCursor().selectedText(), QStringLiteral("words"));

    // A highlight shown after a swap stays its full time.
    FindIndicator::show(view, TextRange{0, 9}, Color::sRGB(1, 1, 0));
    EXPECT_TRUE(selectionsPointIntoItsDocument(view));
    EXPECT_EQ(FindIndicator::shownRange(view), (TextRange{0, 9}));
}

TEST(ReaderTextViewTest, FindsMatchesThroughItsFindBar)
{
    ReaderTextView view;
    view.setPlainText(QStringLiteral("one two One three one"));
    view.performTextFinderAction(FindBar::showFindInterface);
    EXPECT_FALSE(view.findBar()) << "a view that does not use the find bar has none";

    view.setUsesFindBar(true);
    view.performTextFinderAction(FindBar::showFindInterface);
    ASSERT_TRUE(view.findBar());
    // isHidden, not isVisible: the view itself is never shown, so isVisible would be false in any
    // case.
    EXPECT_FALSE(view.findBar()->isHidden());
    view.findBar()->searchField()->setText(QStringLiteral("one"));

    std::vector<int> starts;
    // The matches in "one two One three one" start at 0, 8 and 18, so the fourth step returns to
    // 0, and the step back after it wraps to 18.
    for (int i = 0; i < 4; ++i) {
        view.performTextFinderAction(FindBar::nextMatch);
        starts.push_back(view.textCursor().selectionStart());
    }
    // Case is ignored and the search wraps around the end.
    EXPECT_EQ(starts, (std::vector<int>{0, 8, 18, 0}));
    view.performTextFinderAction(FindBar::previousMatch);
    EXPECT_EQ(view.textCursor().selectionStart(), 18);

    view.findBar()->searchField()->setText(QStringLiteral("absent"));
    EXPECT_FALSE(view.findBar()->findMatch(false));
    view.findBar()->dismiss();
    EXPECT_TRUE(view.findBar()->isHidden());
}

} // namespace
