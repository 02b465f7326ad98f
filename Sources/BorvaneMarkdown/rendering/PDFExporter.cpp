#include "rendering/PDFExporter.h"

#include "platform/SafeFileWriter.h"
#include "platform/TextDocumentConverter.h"
#include "rendering/ThemeManager.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace BorvaneMarkdown {

namespace {

// The writer works in 1/96 inch; the layout is in points.
constexpr double writerResolution = 96;
constexpr double pointsToWriterUnits = writerResolution / 72.0;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The title block, then the text without its trailing line breaks: rendered text
// ends in an empty paragraph, whose line would otherwise start a blank last page
// whenever the text ends near a page's bottom.
AttributedString titled(const AttributedString& attributed, const QString& title, const Color& titleColor)
{
    TextAttributes attributes;
    attributes.font = Font::boldSystem(24);
    attributes.foreground = titleColor;
    ParagraphStyle style;
    style.paragraphSpacing = 12;
    attributes.paragraphStyle = style;
    AttributedString result(title + u'\n', attributes);
    qsizetype length = attributed.length();
    while (length > 0 && isLineBreak(attributed.string().at(length - 1)))
        --length;
    result.append(attributed.substring({0, length}));
    return result;
}

// Draws one page: white paper, then only the page's own lines, the column's left
// edge on the left margin and the page's top on the top margin. Lines are drawn one
// by one: the document layout would also draw the line above a page's first one
// (invisible under a clip, yet found by search and copy in the PDF).
void drawPage(QPainter& painter, QTextDocument& document, const PDFExporterPage& page, const Color& ink)
{
    painter.save();
    painter.scale(pointsToWriterUnits, pointsToWriterUnits);
    const QRectF paper(0, 0, PDFExporter::pageWidth, PDFExporter::pageHeight);
    painter.fillRect(paper, Qt::white);
    // A line taller than the page is cut at the page's edges.
    painter.setClipRect(paper);
    painter.translate(PDFExporter::margin, PDFExporter::margin - page.top);
    // Text without a colour of its own is drawn in ink, never the desktop's text colour.
    painter.setPen(ink.toQColor());
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const qsizetype end = page.glyphs.end();
    for (QTextBlock block = document.findBlock(static_cast<int>(page.glyphs.location));
         block.isValid() && block.position() < end; block = block.next()) {
        if (!block.isVisible())
            continue;
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qsizetype start = block.position() + line.textStart();
            if (start >= page.glyphs.location && start < end)
                line.draw(&painter, origin);
        }
    }
    painter.restore();
}

// Lays the text out on the writer and draws every page; false when any page could
// not be drawn.
bool writePages(QIODevice& device, const AttributedString& text, const Color& ink)
{
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(static_cast<int>(writerResolution));

    const std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(text);
    document->setDocumentMargin(0);
    // Measured on the writer, so the lines are those it draws.
    document->documentLayout()->setPaintDevice(&writer);
    document->setTextWidth(PDFExporter::columnWidth);
    const std::vector<PDFExporterPage> pages
        = PDFExporter::paginate(DocumentGeometry::lines(*document), PDFExporter::textHeight);

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !writer.newPage()) {
            painter.end();
            return false;
        }
        drawPage(painter, *document, pages[i], ink);
        if (!painter.isActive())
            return false;
    }
    return painter.end();
}

} // namespace

QString PDFExporter::ExportError::description() const
{
    if (!fileSystemError.isEmpty())
        return fileSystemError;
    switch (kind) {
    case Kind::cannotCreateFile:
        return QStringLiteral("Could not write the PDF file.");
    }
    return QStringLiteral("Could not write the PDF file.");
}

std::optional<PDFExporter::ExportError> PDFExporter::exportDocument(
    const AttributedString& attributed, const QString& title, const QUrl& url)
{
    const ExportError failure{ExportError::Kind::cannotCreateFile, QString()};
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    if (path.isEmpty())
        return failure;
    // Paper is white whatever the screen shows: the paper palette's text colour
    // reads on it, the desktop's label colour may not.
    const Color ink = ThemeManager::shared().paperPalette().text;
    // Made whole in memory, then handed to the writer that replaces the file only
    // with every byte, so a failure leaves what was there before.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    if (!writePages(pdf, titled(attributed, title, ink), ink))
        return failure;
    if (const std::optional<SafeFileWriter::Failure> written = SafeFileWriter::write(path, pdf.data()))
        return ExportError{ExportError::Kind::cannotCreateFile, written->description};
    return std::nullopt;
}

QString PDFExporter::suggestedFileName(const std::optional<QUrl>& url, const QString& title)
{
    QString base;
    if (url) {
        QString path = url->path(QUrl::FullyDecoded);
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        base = path.mid(path.lastIndexOf(u'/') + 1);
        // A leading dot starts no extension (".notes" keeps its name).
        const qsizetype dot = base.lastIndexOf(u'.');
        if (dot > 0)
            base.truncate(dot);
    }
    if (base.isEmpty())
        base = title;
    base.replace(u'/', u'-');
    return base.isEmpty() ? QStringLiteral("Document.pdf") : base + QStringLiteral(".pdf");
}

std::vector<PDFExporterPage> PDFExporter::paginate(const std::vector<LineBox>& lines, double pageHeight)
{
    std::vector<PDFExporterPage> pages;
    PDFExporterPage current;
    for (const LineBox& line : lines) {
        if (line.bottom - current.top > pageHeight && current.glyphs.length > 0) {
            pages.push_back(current);
            current = {line.glyphs, line.top};
        } else {
            current.glyphs.length = line.glyphs.end() - current.glyphs.location;
        }
    }
    if (current.glyphs.length > 0)
        pages.push_back(current);
    if (pages.empty())
        pages.push_back({});
    return pages;
}

} // namespace BorvaneMarkdown
