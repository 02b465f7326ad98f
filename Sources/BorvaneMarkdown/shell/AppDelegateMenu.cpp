#include "shell/AppDelegate.h"

#include "shell/FindBar.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

namespace BorvaneMarkdown {

namespace {

// An item whose action goes to the widget with the keyboard focus, as the
// desktop's own Cut, Copy, Paste and Select All do.
void addFocusItem(QMenu* menu, const QString& title, const char* slot, QKeySequence::StandardKey key)
{
    QAction* item = menu->addAction(title, [slot] {
        if (QWidget* focus = QApplication::focusWidget())
            QMetaObject::invokeMethod(focus, slot);
    });
    item->setShortcut(key);
    // The text views handle these keys themselves; the item is for the pointer.
    item->setShortcutContext(Qt::WidgetShortcut);
}

// A Find item: the text finder action `tag` of the text view the item targets.
QAction* addFindItem(QMenu* menu, const QString& title, int tag, const QString& key)
{
    QAction* item = menu->addAction(title);
    item->setShortcut(QKeySequence(key));
    QObject::connect(item, &QAction::triggered, item, [item, tag] {
        if (auto* view = dynamic_cast<ReaderTextView*>(item->data().value<QObject*>()))
            view->performTextFinderAction(tag);
    });
    return item;
}

} // namespace

void AppDelegate::buildMenu()
{
    QMenuBar* bar = m_window->menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("File"));
    file->addAction(
        QStringLiteral("Open…"), QKeySequence(QStringLiteral("Ctrl+O")), this, [this] { openDocumentAction(); });
    file->addAction(
        QStringLiteral("Settings…"), QKeySequence(QStringLiteral("Ctrl+,")), this, [this] { showPreferences(); });
    file->addAction(QStringLiteral("Quit Borvane Markdown"), QKeySequence(QStringLiteral("Ctrl+Q")), this,
        [] { QApplication::closeAllWindows(); });

    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    addFocusItem(edit, QStringLiteral("Cut"), "cut", QKeySequence::Cut);
    addFocusItem(edit, QStringLiteral("Copy"), "copy", QKeySequence::Copy);
    addFocusItem(edit, QStringLiteral("Paste"), "paste", QKeySequence::Paste);
    addFocusItem(edit, QStringLiteral("Select All"), "selectAll", QKeySequence::SelectAll);
    QMenu* find = edit->addMenu(QStringLiteral("Find"));
    m_findItem = addFindItem(find, QStringLiteral("Find…"), FindBar::showFindInterface, QStringLiteral("Ctrl+F"));
    m_findNextItem = addFindItem(find, QStringLiteral("Find Next"), FindBar::nextMatch, QStringLiteral("Ctrl+G"));
    m_findPrevItem
        = addFindItem(find, QStringLiteral("Find Previous"), FindBar::previousMatch, QStringLiteral("Ctrl+Shift+G"));
    updateFindTargets();

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("Borvane Markdown Guide"), QKeySequence(QStringLiteral("Ctrl+?")), this,
        [this] { openReadme(); });
    help->addAction(QStringLiteral("Markdown Examples"), this, [this] { openExamples(); });
}

void AppDelegate::updateFindTargets()
{
    // The target is the view active now, kept until the next mode switch: showing or
    // hiding a pane alone leaves the items where they were.
    const QVariant target = QVariant::fromValue<QObject*>(activeTextView());
    for (QAction* item : {m_findItem, m_findNextItem, m_findPrevItem}) {
        if (item)
            item->setData(target);
    }
}

} // namespace BorvaneMarkdown
