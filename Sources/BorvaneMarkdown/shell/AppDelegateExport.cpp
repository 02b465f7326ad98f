#include "shell/AppDelegate.h"

#include "rendering/PDFExporter.h"
#include "rendering/ThemeManager.h"
#include "shell/ReaderWindow.h"

#include <QDir>
#include <QFileDialog>

namespace BorvaneMarkdown {

void AppDelegate::exportPDF()
{
    const DocumentSession* session = selectedSession();
    if (!session) {
        showWarning(QStringLiteral("There is no document to export."), QStringLiteral("Open a Markdown file first."));
        return;
    }

    QFileDialog panel(m_window.get(), QStringLiteral("Export the rendered document as a PDF."));
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setFileMode(QFileDialog::AnyFile);
    panel.setNameFilter(QStringLiteral("PDF documents (*.pdf)"));
    panel.setDefaultSuffix(QStringLiteral("pdf"));
    panel.setDirectory(QDir::homePath());
    panel.selectFile(PDFExporter::suggestedFileName(session->url, session->title));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return;
    const QUrl destination = QUrl::fromLocalFile(panel.selectedFiles().constFirst());

    // The panel ran an event loop: the document is looked up again.
    session = selectedSession();
    if (!session)
        return;
    // A render of its own, on paper colours; the preview on screen stays as it is.
    MarkdownRenderer renderer(
        session->baseURL, m_fontSize, ThemeManager::shared().paperPalette(), m_softBreaksAsLineBreaks);
    const RenderedDocument rendered = renderer.render(session->markdown);
    if (const std::optional<PDFExporter::ExportError> error
        = PDFExporter::exportDocument(rendered.attributed, session->title, destination))
        showWarning(QStringLiteral("Could not export the PDF."), error->description());
}

} // namespace BorvaneMarkdown
