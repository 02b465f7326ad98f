/*
 * Exports a small Markdown document to a PDF in the temporary folder and reads it back to check
 * the result. The text goes through MarkdownRenderer, its attributed text through PDFExporter, and
 * the file is then examined twice: its first bytes directly, and its pages through QPdfDocument.
 * The scratch file has a fresh UUID in its name and is removed after a failed export as well as
 * after the last check.
 */
#include "rendering/Markdown.h"
#include "rendering/PDFExporter.h"
#include "selftest/SelfTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QUuid>

#include <cmath>

namespace BorvaneMarkdown::SelfTest {

namespace {

const QString exportDocumentText = QStringLiteral(
    "# Export test\n\nA paragraph with **bold** text and a [link](https://borvane.example/markdown).\n\n"
    "- One\n- Two\n\n```swift\nlet answer = 42\n```");

bool startsLikeAPDF(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than five bytes gives a shorter array, so it compares unequal without a
    // length check.
    return file.read(5) == QByteArrayLiteral("%PDF-");
}

// The export read back: its pages, their size and their text. False when it
// cannot be read as a PDF at all.
bool checkReadBack(const QString& path)
{
    // Local to this function, so the document is closed before the caller removes the file.
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None) {
        check(QStringLiteral("PDF export writes a readable PDF"), false);
        return false;
    }
    check(QStringLiteral("PDF export writes a readable PDF"), true);
    const bool hasPage = pdf.pageCount() > 0;
    check(QStringLiteral("PDF export has one page"), pdf.pageCount() == 1);
    const QSizeF size = hasPage ? pdf.pagePointSize(0) : QSizeF();
    // Letter is 8.5 by 11 inches, which at 72 points an inch is 612 by 792; a difference under one
    // point is accepted.
    check(QStringLiteral("PDF export pages are US Letter"),
        hasPage && std::abs(size.width() - 612) < 1 && std::abs(size.height() - 792) < 1);
    check(QStringLiteral("PDF export has text on the page"),
        hasPage && pdf.getAllText(0).text().contains(QStringLiteral("Export test")));
    return true;
}

} // namespace

void testPDFExport()
{
    // Qt answers an empty path when the temporary folder is missing; the scratch
    // file must then not land in the current folder.
    const QString temporary = QDir::tempPath();
    const QString path = temporary.isEmpty()
        ? QString()
        : QDir::cleanPath(QDir(temporary).absoluteFilePath(QStringLiteral("borvane-selftest-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".pdf")));
    const QUrl url = QUrl::fromLocalFile(path);

    MarkdownRenderer renderer(QUrl::fromLocalFile(temporary), 15, ThemePalette(), false);
    const RenderedDocument rendered = renderer.render(exportDocumentText);
    // A value from exportDocument() counts as a failure, so true leads into the failing branch; an
    // empty path short-circuits and nothing is exported.
    if (path.isEmpty() || PDFExporter::exportDocument(rendered.attributed, QStringLiteral("Export test"), url)) {
        check(QStringLiteral("PDF export succeeds"), false);
        if (!path.isEmpty())
            QFile::remove(path);
        return;
    }

    check(QStringLiteral("PDF export writes a file"), QFileInfo::exists(path));
    check(QStringLiteral("PDF export writes a PDF"), startsLikeAPDF(path));
    if (checkReadBack(path)) {
        checkEqual(QStringLiteral("PDF export suggests a file name"),
            PDFExporter::suggestedFileName(
                QUrl::fromLocalFile(QStringLiteral("/tmp/notes.md")), QStringLiteral("notes")),
            QStringLiteral("notes.pdf"));
    }
    QFile::remove(path);
}

} // namespace BorvaneMarkdown::SelfTest
