#pragma once

#include "platform/AttributedString.h"
#include "platform/DocumentGeometry.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace BorvaneMarkdown {

// One PDF page: the lines it holds and where they stand in the laid-out column.
struct PDFExporterPage {
    // The document positions of its whole lines (Qt lays out characters, so this
    // is the glyph range of the layout in character positions).
    TextRange glyphs;
    double top = 0; // where the page starts in the column, from the top of the text

    friend bool operator==(const PDFExporterPage&, const PDFExporterPage&) = default;
};

// Writes a rendered document as a PDF of US Letter pages (612 x 792 points) with
// 54-point margins: the title in bold 24-point type, then the styled text (less its
// trailing line breaks, which would only add blank lines), laid out once in a
// 504-point column and cut into pages of whole lines.
class PDFExporter {
public:
    // Page geometry, in points.
    static constexpr double pageWidth = 612;
    static constexpr double pageHeight = 792;
    static constexpr double margin = 54;
    static constexpr double columnWidth = pageWidth - 2 * margin; // 504
    static constexpr double textHeight = pageHeight - 2 * margin; // 684 per page

    struct ExportError {
        enum class Kind { cannotCreateFile };
        Kind kind = Kind::cannotCreateFile;
        // The file writer's own sentence, when it was the write that failed.
        QString fileSystemError;

        // The file writer's sentence, else "Could not write the PDF file."
        QString description() const;

        friend bool operator==(const ExportError&, const ExportError&) = default;
    };

    // Writes `attributed` (the preview's text rendered with the paper palette),
    // headed by `title`, to the local file `url`. ("export" is a C++ keyword, hence
    // the name.) The title is drawn in the paper palette's text colour, and so is any
    // text without a colour of its own. The file is written atomically: it appears
    // whole or not at all, and a failed export leaves whatever was at `url` as it
    // was. Returns nothing on success, cannotCreateFile when the file cannot be
    // made, a page cannot be drawn or the write fails (then with the writer's
    // sentence, which also tells of a PDF in place with something left behind). Main thread only (Qt's text
    // layout); lays the text out once for all pages.
    static std::optional<ExportError> exportDocument(
        const AttributedString& attributed, const QString& title, const QUrl& url);

    // The file name a save panel offers: the document file's name without its
    // extension, else the title; every "/" made "-"; "Document.pdf" when that is
    // empty, otherwise it with ".pdf".
    static QString suggestedFileName(const std::optional<QUrl>& url, const QString& title);

    // Cuts lines (in layout order) into pages of whole lines at most `pageHeight`
    // tall. A line whose bottom lies more than pageHeight below the page's top
    // starts a new page at its own top (one ending exactly there stays); a line
    // taller than a page stands alone on its page. The first page starts at 0.
    // Lines holding no characters give one empty page at 0. Pure.
    static std::vector<PDFExporterPage> paginate(const std::vector<LineBox>& lines, double pageHeight);
};

} // namespace BorvaneMarkdown
