/*
 * Gives renderer tests a fixed palette, a one-call way to render Markdown with it and a lookup of
 * text in the result, so that a test can go from a piece of text to the attributes at its
 * position.
 */
#pragma once

#include "rendering/Markdown.h"
#include "rendering/Theme.h"

#include <QDir>

namespace BorvaneMarkdown::RendererTestSupport {

// A palette whose colours are all distinct, so a test can tell which one a run got.
inline ThemePalette distinctPalette()
{
    // Fields not assigned below keep the defaults of the palette type, so tests should tell runs
    // apart by the assigned ones.
    ThemePalette palette;
    palette.text = Color::sRGB(0.8, 0.8, 0.8);
    palette.heading = Color::sRGB(0.95, 0.77, 0.36);
    palette.link = Color::sRGB(0.4, 0.68, 0.9);
    palette.codeBackground = Color::sRGB(0.05, 0.05, 0.05);
    palette.codeText = Color::sRGB(0.9, 0.6, 0.5);
    palette.blockquote = Color::sRGB(0.65, 0.65, 0.6);
    palette.separator = Color::sRGB(0.3, 0.3, 0.3);
    palette.syntaxKeyword = Color::sRGB(0.7, 0.1, 0.7);
    palette.syntaxNumber = Color::sRGB(0.1, 0.2, 0.9);
    palette.syntaxString = Color::sRGB(0.1, 0.7, 0.2);
    return palette;
}

inline RenderedDocument render(const QString& markdown, const ThemePalette& palette = distinctPalette(),
                               bool softBreaksAsLineBreaks = false, const QString& base = QStringLiteral("/docs"))
{
    MarkdownRenderer renderer(QUrl::fromLocalFile(base), 15, palette, softBreaksAsLineBreaks);
    return renderer.render(markdown);
}

// Returns the start of the first match, or -1 when the text is absent, so check it before using it
// as a position.
inline qsizetype find(const RenderedDocument& document, const QString& piece)
{
    return document.attributed.string().indexOf(piece);
}

} // namespace BorvaneMarkdown::RendererTestSupport
