#pragma once

#include <QString>

#include <vector>

class QTextEdit;

namespace BorvaneMarkdown {

struct Heading;

// The scroll map between a document's source view and its preview view: pairs of
// vertical positions that show the same place (the top of the text, each heading,
// the end of the text), and piecewise-linear lookups between them. Positions are in
// points from the top of each view's text, the text inset excluded
// (DocumentGeometry). It keeps no reference to a document or a view.
class SourcePreviewMap {
public:
    struct Anchor {
        double sourceY = 0;
        double previewY = 0;

        friend bool operator==(const Anchor&, const Anchor&) = default;
    };

    // Empty until the first rebuild; a rebuild replaces it wholesale. The lookups
    // take any list, also one that does not increase in both coordinates.
    std::vector<Anchor> anchors;

    // Rebuilds the anchors from the headings (in document order, as rendered) of the
    // source text shown by `sourceView` and of the rendered text shown by
    // `previewView`: (0, 0), then for each heading the tops of the lines holding its
    // source line's start and its rendered text, then the used heights of both texts,
    // thinned(). Heading source lines past the end use the last line start. Lays out
    // both views' documents in full (Qt keeps the layout for the next call).
    void rebuild(
        QTextEdit& sourceView, QTextEdit& previewView, const std::vector<Heading>& headings, const QString& sourceText);

    // The preview position matching a source position: linear between the two
    // anchors around it; the first anchor's partner above the first anchor, the
    // last one's at or below the last. 0 without anchors. No allocation.
    double previewY(double sourceY) const;
    // The mirror image: the source position matching a preview position.
    double sourceY(double previewY) const;

    // The anchors in order, dropping each that lies no more than 0.5 points below
    // the last one kept in both coordinates. The first is always kept.
    static std::vector<Anchor> thinned(const std::vector<Anchor>& anchors);
};

} // namespace BorvaneMarkdown
