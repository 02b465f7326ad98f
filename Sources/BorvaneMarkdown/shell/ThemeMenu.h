#pragma once

#include "rendering/ThemeParser.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace BorvaneMarkdown::ThemeMenu {

// The Theme menu's items.

// The item title that imports a theme file.
inline const QString importTitle = QStringLiteral("Import Theme…");

// Empties `menu` and fills it with one checkable item per theme, in the given order,
// titled with the theme's name and holding its id as data (checked only for the
// theme whose id is `chosenID`); then a separator when there is any theme; then
// "Import Theme…". No item has a key. A theme item calls `onSelect` with itself,
// the import item `onImport`. The old items are deleted later from the event loop,
// so an item's own trigger may lead here.
void fill(QMenu& menu, const std::vector<Theme>& themes, const std::optional<QString>& chosenID,
    const std::function<void(const QAction* item)>& onSelect, const std::function<void()>& onImport);

} // namespace BorvaneMarkdown::ThemeMenu
