#pragma once

#include "rendering/Markdown.h"

#include "platform/Font.h"
#include "platform/LayoutHeightLimit.h"

#include <memory>
#include <optional>

class QTextDocument;

namespace BorvaneMarkdown {

// Keeps the documents the text views are given short of the height at which Qt's
// layout hangs (LayoutHeightLimit), decided before either view lays anything out.
namespace TallDocuments {

// Shown above a preview too tall to typeset, over its Markdown as plain text.
extern const QString plainTextNotice;
// Shown alone when not even that plain text fits.
extern const QString tooTallNotice;

// The preview's document for `rendered` at a text width of `width`: the rendered
// text when it fits; else the Markdown as plain text under plainTextNotice, in a
// font small enough to fit; else tooTallNotice alone.
std::unique_ptr<QTextDocument> previewDocument(const RenderedDocument& rendered, const QString& markdown,
    double fontSize, const ThemePalette& palette, double width);

// The font for a source text whose estimated height in a font is `heightIn`:
// `editorFont`, or the same font made small enough to fit, down to
// LayoutHeightLimit::minimumFontSize; none when even that does not fit. Asks
// `heightIn` a few times.
std::optional<Font> sourceFont(const LayoutHeightLimit::HeightInFont& heightIn, const Font& editorFont);
// The same for the source document `source` (its text set) at a text width of `width`.
std::optional<Font> sourceFont(const QTextDocument& source, const Font& editorFont, double width);

} // namespace TallDocuments

} // namespace BorvaneMarkdown
