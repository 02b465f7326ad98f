/*
 * Chooses what each text view can lay out by comparing estimated heights with LayoutHeightLimit.
 * The preview falls back in steps, from rendered text to shrunken plain text to a bare notice, and
 * a new document is built for each attempt. The source side varies only the font's point size and
 * leaves the document untouched, so its caller must handle an empty result.
 */
#include "shell/TallDocuments.h"

#include "platform/LayoutHeightLimit.h"
#include "platform/TextDocumentConverter.h"
#include "shell/BoundedRenderer.h"

#include <QTextDocument>

namespace BorvaneMarkdown {

const QString TallDocuments::plainTextNotice
    = QStringLiteral("This document is too long to typeset and is shown as plain text.");
const QString TallDocuments::tooTallNotice
    = QStringLiteral("This document is too long to show here. Its source can still be edited and saved.");

std::unique_ptr<QTextDocument> TallDocuments::previewDocument(const RenderedDocument& rendered,
    const QString& markdown, double fontSize, const ThemePalette& palette, double width)
{
    std::unique_ptr<QTextDocument> document = TextDocumentConverter::toTextDocument(rendered.attributed);
    // A height exactly at the maximum still fits.
    if (LayoutHeightLimit::estimatedHeight(*document, width, document->defaultFont())
        <= LayoutHeightLimit::maximumHeight)
        return document;
    // Each probe replaces `document`, so the first one frees the rendered version. The measured
    // height includes the notice above the text.
    const auto plainAt = [&](double size) {
        document = TextDocumentConverter::toTextDocument(
            BoundedRenderer::plainText(markdown, size, palette, plainTextNotice));
        return LayoutHeightLimit::estimatedHeight(*document, width, document->defaultFont());
    };
    // The last document made is the one at the size found.
    if (LayoutHeightLimit::fittingFontSize(fontSize, plainAt))
        return document;
    // Empty Markdown leaves the notice alone, at the full requested size; this last resort is not
    // measured.
    return TextDocumentConverter::toTextDocument(BoundedRenderer::plainText(QString(), fontSize, palette, tooTallNotice));
}

std::optional<Font> TallDocuments::sourceFont(const LayoutHeightLimit::HeightInFont& heightIn, const Font& editorFont)
{
    Font font = editorFont;
    const std::optional<double> size = LayoutHeightLimit::fittingFontSize(editorFont.pointSize, [&](double points) {
        font.pointSize = points;
        return heightIn(font.toQFont());
    });
    if (!size)
        return std::nullopt;
    // `font` still holds the last size probed, so the size found is written back explicitly.
    font.pointSize = *size;
    return font;
}

std::optional<Font> TallDocuments::sourceFont(const QTextDocument& source, const Font& editorFont, double width)
{
    // The candidate font is passed to the estimate, so `source` keeps its own default font while
    // sizes are tried.
    return sourceFont(
        [&](const QFont& font) { return LayoutHeightLimit::estimatedHeight(source, width, font); }, editorFont);
}

} // namespace BorvaneMarkdown
