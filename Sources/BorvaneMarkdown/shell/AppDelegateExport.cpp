#include "shell/AppDelegate.h"

#include "rendering/PDFExporter.h"
#include "rendering/ThemeManager.h"
#include "shell/BoundedRenderer.h"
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
    // Within the same time limit as the preview's: past it, the PDF holds the plain
    // text under the notice.
    const ThemePalette& paper = ThemeManager::shared().paperPalette();
    BoundedRenderer::Result rendered = previewRenderer().render(
        RenderRequest{session->markdown, session->baseURL, m_fontSize, paper, m_softBreaksAsLineBreaks});
    const AttributedString text = rendered.outcome == BoundedRenderer::Outcome::rendered
        ? std::move(rendered.document.attributed)
        : BoundedRenderer::plainText(session->markdown, m_fontSize, paper);
    if (const std::optional<PDFExporter::ExportError> error
        = PDFExporter::exportDocument(text, session->title, *destination))
        showWarning(QStringLiteral("Could not export the PDF."), error->description());
}

} // namespace BorvaneMarkdown
