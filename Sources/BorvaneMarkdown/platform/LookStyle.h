#pragma once

#include <QProxyStyle>

namespace BorvaneMarkdown {

// The Fusion style of the forced light and dark looks, with one change: a check
// box's square gets an edge that stands out from the window (Fusion derives its
// edge from the window colour, which leaves a dark square unseen on a dark window).
class LookStyle final : public QProxyStyle {
public:
    LookStyle();

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;

    // The colour of that edge for a palette: half-way from the window to its text.
    static QColor checkBoxEdge(const QPalette& palette);
};

} // namespace BorvaneMarkdown
