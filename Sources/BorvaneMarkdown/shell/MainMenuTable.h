#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace BorvaneMarkdown {

// What an item of the main menu does; AppDelegate::perform() carries it out.
enum class MenuCommand {
    none, // a submenu's own item, or a menu filled elsewhere
    openDocument,
    newTab,
    closeTab,
    save,
    importTheme,
    exportPDF,
    quit,
    undo,
    redo,
    cut,
    copy,
    paste,
    selectAll,
    find,
    findNext,
    findPrevious,
    showPreferences,
    showSource,
    showPreview,
    toggleDirectoryPanel,
    toggleSidebar,
    toggleSplitView,
    togglePreviewPane,
    toggleMinimap,
    toggleDistractionFree,
    showCommandPalette,
    goToLine,
    zoomIn,
    zoomOut,
    zoomActual,
    minimizeWindow,
    zoomWindow,
    closeWindow,
    openGuide,
    openExamples,
    openProductWebsite,
    showAbout,
};

// One item of a menu: its title, what it does, and its keys in Qt's portable
// text ("Ctrl+Shift+E"), the one shown first; no keys means none. An item with a
// submenu does nothing itself.
struct MainMenuItem {
    QString title;
    MenuCommand command = MenuCommand::none;
    QStringList keys;
    std::vector<MainMenuItem> submenu;
};

// One menu of the menu bar. The Theme menu has no fixed items: the shell fills it
// from the theme catalogue.
struct MainMenu {
    QString title;
    std::vector<MainMenuItem> items;
};

// The menu bar, menu by menu and item by item in display order. Ctrl stands for
// the desktop's command key and Alt for its option key; where two items would share
// a key the less important one has none (so Qt never meets an ambiguous shortcut),
// and About, Settings and Quit sit where Linux applications keep them.
const std::vector<MainMenu>& mainMenuTable();

// The title of the menu that the theme catalogue fills.
inline const QString themeMenuTitle = QStringLiteral("Theme");

} // namespace BorvaneMarkdown
