#include "shell/SavePanel.h"

#include "platform/ModalDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace BorvaneMarkdown::SavePanel {

std::optional<QUrl> run(QWidget* parent, const Options& options)
{
    QFileDialog panel(parent, options.message);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setNameFilter(options.filter);
    panel.setDefaultSuffix(options.suffix);
    // The home folder: the working folder may be the application's own.
    panel.setDirectory(QDir::homePath());
    panel.selectFile(options.proposedName);
    // A title can be cut short, so the message also stands under the fields.
    if (auto* grid = qobject_cast<QGridLayout*>(panel.layout())) {
        auto* message = new QLabel(options.message, &panel);
        message->setObjectName(QStringLiteral("savePanelMessage"));
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (ModalDialogs::run(panel) != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(panel.selectedFiles().constFirst());
}

} // namespace BorvaneMarkdown::SavePanel
