/*
 * Pairs vertical positions in two laid-out documents and interpolates between the pairs in either
 * direction. The lookups read only the stored anchors, so rebuild() has to run again after the
 * text, the headings or the layout changes. Both directions share one routine and differ only in
 * which anchor member is searched and which is answered.
 */
#include "shell/SourcePreviewMap.h"

#include "platform/DocumentGeometry.h"
#include "rendering/Markdown.h"
#include "views/MinimapModel.h"

#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

// Anchors closer than this in a coordinate do not advance in it.
constexpr double minimumStep = 0.5;

// One lookup for both directions: `from` is the coordinate searched, `to` the one
// answered.
double lookup(const std::vector<SourcePreviewMap::Anchor>& anchors, double y, double SourcePreviewMap::Anchor::*from,
    double SourcePreviewMap::Anchor::*to)
{
    if (anchors.empty())
        return 0;
    if (anchors.size() == 1)
        return anchors.front().*to;
    // Finds the first anchor strictly beyond y, so among equal coordinates the last one becomes
    // the lower anchor. With 0, 100, 300 and y = 150, greater stops at 2 and the pair is 100 and
    // 300.
    std::size_t greater = 0;
    while (greater < anchors.size() && !(anchors[greater].*from > y))
        ++greater;
    const std::size_t lowerIndex = greater == 0 ? 0 : greater - 1;
    const SourcePreviewMap::Anchor& lower = anchors[lowerIndex];
    const SourcePreviewMap::Anchor& upper = lowerIndex + 1 < anchors.size() ? anchors[lowerIndex + 1] : lower;
    const double span = upper.*from - lower.*from;
    // Also catches the last anchor paired with itself (span 0) and a decreasing pair (negative
    // span), so the division below never has a divisor of 0.5 or less.
    if (span <= minimumStep)
        return lower.*to;
    // In the example t = 50 / 200 = 0.25, so partners 40 and 80 give 50. The clamp matters for y
    // before the first anchor.
    const double t = std::clamp((y - lower.*from) / span, 0.0, 1.0);
    return lower.*to + (upper.*to - lower.*to) * t;
}

} // namespace

void SourcePreviewMap::rebuild(
    QTextEdit& sourceView, QTextEdit& previewView, const std::vector<Heading>& headings, const QString& sourceText)
{
    QTextDocument& source = *sourceView.document();
    QTextDocument& preview = *previewView.document();
    // The minimap's line offsets (LF only), so headings land on the lines it shows.
    const std::vector<qsizetype> offsets = MinimapModel::lineOffsets(sourceText);
    const qsizetype lastIndex = static_cast<qsizetype>(offsets.size()) - 1;

    std::vector<Anchor> collected{{0, 0}};
    collected.reserve(headings.size() + 2);
    for (const Heading& heading : headings) {
        // Source lines count from 1. The clamp needs lastIndex to be at least 0, hence at least
        // one line offset.
        const qsizetype index = std::clamp<qsizetype>(heading.sourceLine - 1, 0, lastIndex);
        collected.push_back({DocumentGeometry::lineTop(source, offsets[static_cast<std::size_t>(index)]),
            DocumentGeometry::lineTop(preview, heading.range.location)});
    }
    collected.push_back({DocumentGeometry::usedHeight(source), DocumentGeometry::usedHeight(preview)});
    anchors = thinned(collected);
}

double SourcePreviewMap::previewY(double sourceY) const
{
    return lookup(anchors, sourceY, &Anchor::sourceY, &Anchor::previewY);
}

double SourcePreviewMap::sourceY(double previewY) const
{
    return lookup(anchors, previewY, &Anchor::previewY, &Anchor::sourceY);
}

std::vector<SourcePreviewMap::Anchor> SourcePreviewMap::thinned(const std::vector<Anchor>& anchors)
{
    std::vector<Anchor> kept;
    kept.reserve(anchors.size());
    for (const Anchor& anchor : anchors) {
        // Both coordinates must stand still: after (0, 0), the anchor (0.3, 20) is kept and (0.3,
        // 0.4) is dropped.
        if (!kept.empty() && anchor.sourceY <= kept.back().sourceY + minimumStep
            && anchor.previewY <= kept.back().previewY + minimumStep)
            continue;
        kept.push_back(anchor);
    }
    return kept;
}

} // namespace BorvaneMarkdown
