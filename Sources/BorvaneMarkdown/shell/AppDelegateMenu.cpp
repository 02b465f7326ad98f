/*
 * Builds the menu bar from mainMenuTable() and carries out its commands. An item without a submenu
 * captures its command, and triggering it ends in perform(), which calls the matching method. The
 * three find items also carry their target view as item data: updateFindTargets() writes it and
 * perform() reads it back. Cut, copy, paste and select all go by slot name to the widget that has
 * the focus.
 */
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

// Order matters: QAction treats the first sequence as the primary shortcut. Portable text keeps
// the parsing independent of the user's language.
QList<QKeySequence> keySequences(const QStringList& keys)
{
    QList<QKeySequence> sequences;
    for (const QString& key : keys)
        sequences.append(QKeySequence(key, QKeySequence::PortableText));
    return sequences;
}

} // namespace

void AppDelegate::buildMenu()
{
    QMenuBar* bar = m_window->menuBar();
    // Items of a menu and of its submenus, one level deep as the table has them.
    const auto addItems = [this](QMenu* menu, const std::vector<MainMenuItem>& items, const auto& addNested) -> void {
        for (const MainMenuItem& entry : items) {
            // An entry with a submenu only opens it: its own keys and command are passed over.
            if (!entry.submenu.empty()) {
                // The lambda is handed to itself because its type is still being deduced and its
                // body cannot name it.
                addNested(menu->addMenu(entry.title), entry.submenu, addNested);
                continue;
            }
            QAction* item = menu->addAction(entry.title);
            item->setShortcuts(keySequences(entry.keys));
            const MenuCommand command = entry.command;
            connect(item, &QAction::triggered, this, [this, command] { perform(command); });
            // Only these three items are needed again after the menu is built, to be given their
            // target view.
            switch (command) {
            case MenuCommand::find:
                m_findItem = item;
                break;
            case MenuCommand::findNext:
                m_findNextItem = item;
                break;
            case MenuCommand::findPrevious:
                m_findPrevItem = item;
                break;
            default:
                break;
            }
        }
    };
    for (const MainMenu& definition : mainMenuTable()) {
        QMenu* menu = bar->addMenu(definition.title);
        addItems(menu, definition.items, addItems);
    }
    if (QMenu* themes = themeMenu())
        rebuildThemeMenu(themes);
    // Has to follow the loop over the table: before it the find items are not set, and
    // updateFindTargets() skips those that are null.
    updateFindTargets();
}

// Finds the menu by an exact match of its title, among the top-level menus only, so the title in
// the table and themeMenuTitle have to stay equal. Null when there is no window or no such menu.
QMenu* AppDelegate::themeMenu() const
{
    if (!m_window)
        return nullptr;
    for (QAction* item : m_window->menuBar()->actions()) {
        if (item->text() == themeMenuTitle)
            return item->menu();
    }
    return nullptr;
}

void AppDelegate::perform(MenuCommand command)
{
    using C = MenuCommand;
    // Without a default label, a compiler that checks switches over enums can point out a new
    // command that has no case here.
    switch (command) {
    case C::none:
        return;
    case C::openDocument:
        return openDocumentAction();
    case C::newTab:
        return newTabAction();
    case C::closeTab:
        return closeCurrentTab();
    case C::save:
        return saveDocument();
    case C::importTheme:
        return importTheme();
    case C::exportPDF:
        return exportPDF();
    case C::quit:
        return terminate();
    case C::undo:
        return undoEdit();
    case C::redo:
        return redoEdit();
    case C::cut:
        return sendToFocusedWidget("cut()");
    case C::copy:
        return sendToFocusedWidget("copy()");
    case C::paste:
        return sendToFocusedWidget("paste()");
    case C::selectAll:
        return sendToFocusedWidget("selectAll()");
    case C::find:
    case C::findNext:
    case C::findPrevious: {
        // The view the items were last pointed at, not the one with the focus.
        const QAction* item = command == C::find ? m_findItem
            : command == C::findNext             ? m_findNextItem
                                                 : m_findPrevItem;
        // The tag tells the view which of the three find actions to perform.
        const int tag = command == C::find ? FindBar::showFindInterface
            : command == C::findNext       ? FindBar::nextMatch
                                           : FindBar::previousMatch;
        if (item) {
            // Item data that holds no ReaderTextView gives null here, and the command then does
            // nothing.
            if (auto* view = dynamic_cast<ReaderTextView*>(item->data().value<QObject*>()))
                view->performTextFinderAction(tag);
        }
        return;
    }
    case C::showPreferences:
        return showPreferences();
    case C::showSource:
        return showSource();
    case C::showPreview:
        return showPreview();
    case C::toggleDirectoryPanel:
        return toggleDirectoryPanel();
    case C::toggleSidebar:
        return toggleSidebar();
    case C::toggleSplitView:
        return toggleSplitView();
    case C::togglePreviewPane:
        return togglePreviewPane();
    case C::toggleMinimap:
        return toggleMinimap();
    case C::toggleDistractionFree:
        return toggleDistractionFree();
    case C::showCommandPalette:
        return showCommandPalette();
    case C::goToLine:
        return goToLine();
    case C::zoomIn:
        return zoomIn();
    case C::zoomOut:
        return zoomOut();
    case C::zoomActual:
        return zoomActual();
    case C::minimizeWindow:
        return m_window->showMinimized();
    case C::zoomWindow:
        return m_window->isMaximized() ? m_window->showNormal() : m_window->showMaximized();
    case C::closeWindow:
        // Stands apart from its return because close() gives a bool, which a void method cannot
        // return.
        m_window->close();
        return;
    case C::openGuide:
        return openReadme();
    case C::openExamples:
        return openExamples();
    case C::openProductWebsite:
        return openProductWebsite();
    case C::showAbout:
        return showAbout();
    }
}

// Expects a slot without parameters, written with its parentheses, as in "copy()".
void AppDelegate::sendToFocusedWidget(const char* slot)
{
    // Text fields and views take these keys themselves before the menu sees them;
    // the items reach them from the pointer, and do nothing for a widget without
    // such a slot.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->metaObject()->indexOfSlot(slot) < 0)
        return;
    // The lookup above needs the full signature, but invokeMethod() takes the bare name, so the
    // last two characters go: "copy()" has six, and the first four leave "copy".
    const QByteArray name(slot, static_cast<qsizetype>(qstrlen(slot)) - 2);
    QMetaObject::invokeMethod(focus, name.constData());
}

void AppDelegate::updateFindTargets()
{
    // The target is the view active now, kept until the next mode switch: showing or
    // hiding a pane alone leaves the items where they were.
    const QVariant target = QVariant::fromValue<QObject*>(activeTextView());
    // The target is stored as a QObject pointer, the type perform() asks the item data for before
    // it casts to ReaderTextView.
    for (QAction* item : {m_findItem, m_findNextItem, m_findPrevItem}) {
        if (item)
            item->setData(target);
    }
}

} // namespace BorvaneMarkdown
