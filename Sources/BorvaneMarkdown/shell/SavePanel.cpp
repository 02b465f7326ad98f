/*
 * Configures a file dialog for saving, runs it modally through ModalDialogs and turns the outcome
 * into an optional local file URL.
 */
#include "shell/SavePanel.h"

#include "platform/ModalDialogs.h"
#include "shell/FilePanel.h"

#include <QDir>
#include <QFileDialog>

namespace BorvaneMarkdown::SavePanel {

std::optional<QUrl> run(QWidget* parent, const Options& options)
{
    QFileDialog panel(parent);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setNameFilter(options.filter);
    panel.setDefaultSuffix(options.suffix);
    // The home folder: the working folder may be the application's own.
    panel.setDirectory(QDir::homePath());
    panel.selectFile(options.proposedName);
    FilePanel::present(panel, options.title, options.message);
    // A cancelled dialog ends here. The emptiness test also protects constFirst() below, which
    // must not be called on an empty list.
    if (ModalDialogs::run(panel) != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(panel.selectedFiles().constFirst());
}

} // namespace BorvaneMarkdown::SavePanel
