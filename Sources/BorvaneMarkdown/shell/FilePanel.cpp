#include "shell/FilePanel.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace BorvaneMarkdown::FilePanel {

void present(QFileDialog& panel, const QString& title, const QString& message)
{
    panel.setWindowTitle(title);
    if (message.isEmpty())
        return;
    // Qt's own file dialog lays itself out on a grid; the line goes under its fields.
    auto* grid = qobject_cast<QGridLayout*>(panel.layout());
    if (!grid)
        return;
    auto* line = new QLabel(message, &panel);
    line->setObjectName(QStringLiteral("panelMessage"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace BorvaneMarkdown::FilePanel
