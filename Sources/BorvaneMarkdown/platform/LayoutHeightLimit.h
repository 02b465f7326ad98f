#pragma once

#include <QFont>

#include <functional>
#include <optional>

class QTextBlock;
class QTextDocument;

namespace BorvaneMarkdown {

// How tall a document a text view can be given. Qt 6.4's document layout, without
// pages, still breaks its text into pages 8,388,607 px tall (QFIXED_MAX) whose break
// it cannot make: a line that would cross one loops for ever in
// QTextDocumentLayout's layoutBlock, unless a lazy layout step happened to resume
// within 1/128 of a page above it; past four such pages its 26.6 fixed-point y
// overflows and it loops anyway. So a view is only given documents estimated well
// short of the first break, and the estimate is made before any layout, since
// laying the document out is what hangs.
namespace LayoutHeightLimit {

// The tallest estimate a view accepts: the first break less room for the estimate's error.
inline constexpr double maximumHeight = 7'000'000;

// An estimate of the height `document` takes when laid out `width` wide, with
// `defaultFont` for text without a font of its own, from its blocks' fonts, line
// heights, margins and lengths; lays nothing out.
double estimatedHeight(const QTextDocument& document, double width, const QFont& defaultFont);
// The same for the blocks from `first` up to, not including, `end` (an invalid
// `end`: to the document's end), without the document's own margins.
double estimatedHeight(const QTextBlock& first, const QTextBlock& end, double width, const QFont& defaultFont);

// What the estimates know of a font: the height of one of its lines, as Qt's layout
// advances by it (whole pixels), and the width of an average character.
struct FontMeasure {
    double lineSpacing = 0;
    double characterWidth = 0;
};
FontMeasure fontMeasure(const QFont& font);
// The lines the estimates give a paragraph `textWidth` wide at a line width of
// `width`: as many as it fills, at least one.
double lineCount(double textWidth, double width);

// A text's estimated height at one width, in `font` for the text without a font of
// its own: what decides whether a view can lay it out, and in what font it fits.
using HeightInFont = std::function<double(const QFont& font)>;

// The smallest font size a document is shrunk to so that it fits.
inline constexpr double minimumFontSize = 2;

// `size`, or the largest smaller font size (found in a few tries) at which
// `estimateAt(size)` fits under maximumHeight; none when even minimumFontSize does
// not fit.
std::optional<double> fittingFontSize(double size, const std::function<double(double)>& estimateAt);

} // namespace LayoutHeightLimit

} // namespace BorvaneMarkdown
