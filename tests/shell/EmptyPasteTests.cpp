#include "ShellFixtures.h"

#include "shell/FindBar.h"
#include "shell/GoToLinePrompt.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/CommandPalette.h"
#include "views/DirectoryNamePrompt.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

// What a clipboard that nobody owns hands out (after logging in, or after the
// program that copied has quit): data with no formats at all.
void emptyTheClipboard()
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setMimeData(new QMimeData, QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->setMimeData(new QMimeData, QClipboard::Selection);
}

QString textOf(QWidget* widget)
{
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        return field->text();
    return static_cast<QTextEdit*>(widget)->document()->toRawText();
}

// QTextEdit's own entry point for inserting data, reached the way a paste and a
// middle click reach it.
struct MimeInsertion : QTextEdit {
    using QTextEdit::canInsertFromMimeData;
    using QTextEdit::insertFromMimeData;
};

// Every way a paste reaches the widget, each with data that has no formats.
void pasteNothingInto(QWidget* widget)
{
    emptyTheClipboard();
    widget->setFocus(Qt::OtherFocusReason);
    // A paste over a selected text replaces it, with nothing too, as in any Qt field.
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        field->deselect();
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Insert, Qt::ShiftModifier);
    // The Paste menu item sends paste() to the focused widget.
    QMetaObject::invokeMethod(widget, "paste");
    auto* view = qobject_cast<QTextEdit*>(widget);
    QWidget* surface = view ? view->viewport() : widget;
    // The selection's paste, where the desktop has one.
    QTest::mouseClick(surface, Qt::MiddleButton, Qt::NoModifier, surface->rect().center());
    if (!view)
        return;
    const QMimeData nothing;
    EXPECT_FALSE((view->*&MimeInsertion::canInsertFromMimeData)(&nothing));
    (view->*&MimeInsertion::insertFromMimeData)(&nothing);
    // A drag of the same data dropped on the view.
    QDropEvent drop(QPointF(surface->rect().center()), Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &drop);
}

struct PastePlace {
    const char* name;
    std::function<QWidget*(AppDelegate&)> widget;
};

TEST(EmptyPaste, DoesNothingInAnyFieldOrView)
{
    auto delegate = launched({writeDocument(QStringLiteral("doc.md"), "# Title\n\nSome words.\n")});
    delegate->window()->resize(1000, 700);
    settle();
    const auto findField = [](ReaderTextView* view) {
        view->performTextFinderAction(FindBar::showFindInterface);
        view->findBar()->searchField()->setText(QStringLiteral("words"));
        return view->findBar()->searchField();
    };
    GoToLinePrompt goToLine(3, delegate->window());
    goToLine.field()->setText(QStringLiteral("2"));
    DirectoryNamePrompt folderName(QStringLiteral("New Folder"), QStringLiteral("Name"), QStringLiteral("Notes"));

    const PastePlace places[] = {
        {"the source view",
            [](AppDelegate& shell) -> QWidget* {
                shell.setMode(ReaderMode::source);
                return shell.sourceTextView();
            }},
        {"the preview",
            [](AppDelegate& shell) -> QWidget* {
                shell.setMode(ReaderMode::preview);
                return shell.textView();
            }},
        {"the source's find field", [&](AppDelegate& shell) -> QWidget* { return findField(shell.sourceTextView()); }},
        {"the preview's find field", [&](AppDelegate& shell) -> QWidget* { return findField(shell.textView()); }},
        {"the command palette's field",
            [](AppDelegate& shell) -> QWidget* {
                shell.showCommandPalette();
                shell.paletteController()->searchField()->setText(QStringLiteral("theme"));
                return shell.paletteController()->searchField();
            }},
        {"the Go to Line field",
            [&](AppDelegate&) -> QWidget* {
                DialogAnswering::open(goToLine);
                return goToLine.field();
            }},
        {"the folder name field",
            [&](AppDelegate&) -> QWidget* {
                DialogAnswering::open(folderName);
                return folderName.textField();
            }},
    };
    for (const PastePlace& place : places) {
        SCOPED_TRACE(place.name);
        QWidget* widget = place.widget(*delegate);
        settle();
        const QString before = textOf(widget);
        pasteNothingInto(widget);
        settle();
        EXPECT_EQ(textOf(widget), before);
    }
    EXPECT_FALSE(delegate->sessions().front().hasUnsavedChanges);
}

TEST(EmptyPaste, LeavesOrdinaryPastesAlone)
{
    auto delegate = launched({writeDocument(QStringLiteral("doc.md"), "words\n")});
    delegate->setMode(ReaderMode::source);
    settle();
    ReaderTextView* source = delegate->sourceTextView();
    source->moveCursor(QTextCursor::End);
    auto* data = new QMimeData;
    data->setText(QStringLiteral("pasted"));
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(source, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(source->document()->toRawText(), QStringLiteral("words\u2029pasted"));
}

} // namespace
