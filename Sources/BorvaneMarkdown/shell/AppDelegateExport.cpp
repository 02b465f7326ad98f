#include "shell/AppDelegate.h"

#include "rendering/PDFExporter.h"
#include "rendering/ThemeManager.h"
#include "shell/ReaderWindow.h"
#include "shell/SavePanel.h"

namespace BorvaneMarkdown {

void AppDelegate::exportPDF()
{
    const DocumentSession* session = selectedSession();
    if (!session) {
        showWarning(QStringLiteral("There is no document to export."), QStringLiteral("Open a Markdown file first."));
        return;
    }

    const std::optional<QUrl> destination = SavePanel::run(m_window.get(),
        SavePanel::Options{QStringLiteral("Export as PDF"), QStringLiteral("Export the rendered document as a PDF."),
            QStringLiteral("PDF documents (*.pdf)"), QStringLiteral("pdf"),
            PDFExporter::suggestedFileName(session->url, session->title)});
    if (!destination)
        return;

    // The panel ran an event loop: the document is looked up again.
    session = selectedSession();
    if (!session)
        return;
    // A render of its own, on paper colours; the preview on screen stays as it is.
    MarkdownRenderer renderer(
        session->baseURL, m_fontSize, ThemeManager::shared().paperPalette(), m_softBreaksAsLineBreaks);
    const RenderedDocument rendered = renderer.render(session->markdown);
    if (const std::optional<PDFExporter::ExportError> error
        = PDFExporter::exportDocument(rendered.attributed, session->title, *destination))
        showWarning(QStringLiteral("Could not export the PDF."), error->description());
}

} // namespace BorvaneMarkdown
