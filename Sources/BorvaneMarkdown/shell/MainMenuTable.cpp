/*
 * Describes the whole menu bar as data: six menus, each a title with its rows, nested one level
 * deeper for the Find submenu. Nothing here creates a Qt menu or runs a command; a row only pairs
 * a title with a MenuCommand value and key texts for the reader of the table to act on. The table
 * is built once and shared read-only after that.
 */
#include "shell/MainMenuTable.h"

namespace BorvaneMarkdown {

// The reference holds until static objects are destroyed at exit, since the table is a
// function-local static that is never changed or rebuilt. Building it on the first call also
// matters for the Theme row, which copies themeMenuTitle: that string is itself constructed during
// start-up, so the first call belongs after static initialization.
const std::vector<MainMenu>& mainMenuTable()
{
    using C = MenuCommand;
    // Each row reads title, command, keys, submenu, so a closing {} is an empty submenu. Find
    // under Edit is the reverse: C::none, no keys and three rows of its own. Keys are a list with
    // one string per shortcut, and the order counts: Zoom In shows Ctrl++ because it stands before
    // Ctrl+=. The doubled backslash of Toggle Split View is C++ escaping for a single one. No key
    // text occurs twice, and a new row has to keep it so.
    static const std::vector<MainMenu> table{
        {QStringLiteral("File"),
            {
                {QStringLiteral("Open…"), C::openDocument, {QStringLiteral("Ctrl+O")}, {}},
                {QStringLiteral("New Tab"), C::newTab, {QStringLiteral("Ctrl+T")}, {}},
                {QStringLiteral("Close Tab"), C::closeTab, {QStringLiteral("Ctrl+W")}, {}},
                {QStringLiteral("Save"), C::save, {QStringLiteral("Ctrl+S")}, {}},
                {QStringLiteral("Import Theme…"), C::importTheme, {QStringLiteral("Ctrl+Shift+I")}, {}},
                {QStringLiteral("Export as PDF…"), C::exportPDF, {QStringLiteral("Ctrl+Shift+E")}, {}},
                {QStringLiteral("Quit Borvane Markdown"), C::quit, {QStringLiteral("Ctrl+Q")}, {}},
            }},
        {QStringLiteral("Edit"),
            {
                {QStringLiteral("Undo"), C::undo, {QStringLiteral("Ctrl+Z")}, {}},
                {QStringLiteral("Redo"), C::redo, {QStringLiteral("Ctrl+Shift+Z")}, {}},
                {QStringLiteral("Cut"), C::cut, {QStringLiteral("Ctrl+X")}, {}},
                {QStringLiteral("Copy"), C::copy, {QStringLiteral("Ctrl+C")}, {}},
                {QStringLiteral("Paste"), C::paste, {QStringLiteral("Ctrl+V")}, {}},
                {QStringLiteral("Select All"), C::selectAll, {QStringLiteral("Ctrl+A")}, {}},
                {QStringLiteral("Find"), C::none, {},
                    {
                        {QStringLiteral("Find…"), C::find, {QStringLiteral("Ctrl+F")}, {}},
                        {QStringLiteral("Find Next"), C::findNext, {QStringLiteral("Ctrl+G")}, {}},
                        {QStringLiteral("Find Previous"), C::findPrevious, {QStringLiteral("Ctrl+Shift+G")}, {}},
                    }},
                {QStringLiteral("Settings…"), C::showPreferences, {QStringLiteral("Ctrl+,")}, {}},
            }},
        {QStringLiteral("View"),
            {
                {QStringLiteral("Source"), C::showSource, {QStringLiteral("Ctrl+1")}, {}},
                {QStringLiteral("Preview"), C::showPreview, {QStringLiteral("Ctrl+2")}, {}},
                {QStringLiteral("Toggle Folder Listing"), C::toggleDirectoryPanel, {QStringLiteral("Ctrl+Alt+D")}, {}},
                {QStringLiteral("Toggle Table of Contents"), C::toggleSidebar, {QStringLiteral("Ctrl+Alt+S")}, {}},
                {QStringLiteral("Toggle Split View"), C::toggleSplitView, {QStringLiteral("Ctrl+Alt+\\")}, {}},
                {QStringLiteral("Toggle Preview Pane"), C::togglePreviewPane, {}, {}},
                {QStringLiteral("Toggle Minimap"), C::toggleMinimap, {QStringLiteral("Ctrl+Alt+M")}, {}},
                {QStringLiteral("Distraction-Free Mode"), C::toggleDistractionFree, {QStringLiteral("Ctrl+Shift+D")},
                    {}},
                {QStringLiteral("Command Palette"), C::showCommandPalette, {QStringLiteral("Ctrl+Shift+P")}, {}},
                {QStringLiteral("Go to Line…"), C::goToLine, {QStringLiteral("Ctrl+L")}, {}},
                // "+" needs Shift on most layouts; Ctrl+= is the same key without it.
                {QStringLiteral("Zoom In"), C::zoomIn, {QStringLiteral("Ctrl++"), QStringLiteral("Ctrl+=")}, {}},
                {QStringLiteral("Zoom Out"), C::zoomOut, {QStringLiteral("Ctrl+-")}, {}},
                {QStringLiteral("Actual Size"), C::zoomActual, {QStringLiteral("Ctrl+0")}, {}},
            }},
        {themeMenuTitle, {}},
        {QStringLiteral("Window"),
            {
                {QStringLiteral("Minimize"), C::minimizeWindow, {QStringLiteral("Ctrl+M")}, {}},
                {QStringLiteral("Zoom"), C::zoomWindow, {}, {}},
                // Ctrl+W belongs to Close Tab.
                {QStringLiteral("Close Window"), C::closeWindow, {}, {}},
            }},
        {QStringLiteral("Help"),
            {
                {QStringLiteral("Borvane Markdown Guide"), C::openGuide, {QStringLiteral("Ctrl+?")}, {}},
                {QStringLiteral("Markdown Examples"), C::openExamples, {}, {}},
                {QStringLiteral("Borvane Markdown Website"), C::openProductWebsite, {}, {}},
                {QStringLiteral("About Borvane Markdown"), C::showAbout, {}, {}},
            }},
    };
    return table;
}

} // namespace BorvaneMarkdown
