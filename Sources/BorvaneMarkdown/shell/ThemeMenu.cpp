#include "shell/ThemeMenu.h"

#include <QAction>
#include <QMenu>

namespace BorvaneMarkdown::ThemeMenu {

void fill(QMenu& menu, const std::vector<Theme>& themes, const std::optional<QString>& chosenID,
    const std::function<void(const QAction* item)>& onSelect, const std::function<void()>& onImport)
{
    for (QAction* old : menu.actions()) {
        menu.removeAction(old);
        // Not at once: the item being triggered may be the one that led here.
        old->deleteLater();
    }
    for (const Theme& theme : themes) {
        QAction* item = menu.addAction(theme.name);
        item->setData(theme.id);
        item->setCheckable(true);
        // The user's choice, not the theme resolved for the appearance in effect.
        item->setChecked(chosenID && *chosenID == theme.id);
        QObject::connect(item, &QAction::triggered, &menu, [item, onSelect] {
            if (onSelect)
                onSelect(item);
        });
    }
    if (!themes.empty())
        menu.addSeparator();
    QAction* import = menu.addAction(importTitle);
    QObject::connect(import, &QAction::triggered, &menu, [onImport] {
        if (onImport)
            onImport();
    });
}

} // namespace BorvaneMarkdown::ThemeMenu
