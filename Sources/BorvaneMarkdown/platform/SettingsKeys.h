#pragma once

#include <QString>

namespace BorvaneMarkdown::SettingsKeys {

// The names under which settings are stored. Several components read and write the
// same settings (the settings window writes what the theme manager and the shell
// read), so each name is written down once, here.

inline const QString fontSize = QStringLiteral("BorvaneMarkdown.fontSize");
inline const QString minimapVisible = QStringLiteral("BorvaneMarkdown.minimapVisible");
inline const QString minimapStripWidth = QStringLiteral("BorvaneMarkdown.minimapStripWidth");
inline const QString directoryPanelVisible = QStringLiteral("BorvaneMarkdown.directoryPanelVisible");
inline const QString sidebarCollapsed = QStringLiteral("BorvaneMarkdown.sidebarCollapsed");
inline const QString splitPaneVisible = QStringLiteral("BorvaneMarkdown.splitPaneVisible");
inline const QString previewPaneVisible = QStringLiteral("BorvaneMarkdown.previewPaneVisible");
inline const QString currentDirectory = QStringLiteral("BorvaneMarkdown.currentDirectory");
inline const QString softBreaksAsLineBreaks = QStringLiteral("BorvaneMarkdown.softBreaksAsLineBreaks");
inline const QString vimKeys = QStringLiteral("BorvaneMarkdown.vimKeys");
inline const QString defaultView = QStringLiteral("BorvaneMarkdown.defaultView");
inline const QString editorFontName = QStringLiteral("BorvaneMarkdown.editorFontName");
inline const QString customBackgroundHex = QStringLiteral("BorvaneMarkdown.customBackgroundHex");
inline const QString textStyle = QStringLiteral("BorvaneMarkdown.textStyle");
inline const QString recentDirectories = QStringLiteral("BorvaneMarkdown.recentDirectories");
inline const QString chosenThemeID = QStringLiteral("BorvaneMarkdown.chosenThemeID");
inline const QString themeAppearance = QStringLiteral("BorvaneMarkdown.themeAppearance");
inline const QString obsoleteSelectedThemeID = QStringLiteral("BorvaneMarkdown.selectedThemeID");
// The window frame, saved and restored by the window itself.
inline const QString mainWindowFrame = QStringLiteral("BorvaneMarkdownMainWindow");

} // namespace BorvaneMarkdown::SettingsKeys
