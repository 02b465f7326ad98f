#pragma once

#include "platform/Color.h"
#include "rendering/ThemePalette.h"
#include "views/MinimapModel.h"

#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <vector>

class QTextEdit;

namespace BorvaneMarkdown {

// The minimap strip: one short bar per source line, coloured by the line's kind and
// indented and lengthened like the line, under a band that marks the visible lines.
// A press or drag reports the document fraction under the pointer through onScrub.
// It shows what the shell hands it; main thread only.
//
// The geometry below is in the strip's own coordinates with y growing upward
// (origin at the bottom-left corner), so the first line is at the top; painting
// flips it.
class MinimapView : public QWidget {
public:
    // The rows' horizontal margin on each side, and the least width and height of a bar.
    static constexpr double inset = 5;
    static constexpr double minBarHeight = 1;

    explicit MinimapView(QWidget* parent = nullptr);

    // The document fraction 0...1 from the top that the user pressed or dragged to.
    std::function<void(double fraction)> onScrub;

    // Stores the palette and reads the rows of the text view's document (completing
    // its layout) and their used height: from the top of the first laid-out line to
    // the bottom of the last, at least 1. Then redraws. Re-reads the whole layout, so
    // call it only while the strip is shown.
    void updateFrom(const QTextEdit* textView, const ThemePalette& palette);
    // Stores the palette and redraws.
    void apply(const ThemePalette& palette);
    // Stores first and max(last, first) and redraws, unless the pair given equals the
    // stored pair.
    void setVisibleLines(qsizetype first, qsizetype last);
    // MinimapModel::lineRange of a rectangle in the source document's coordinates,
    // over the strip's rows and document height.
    MinimapLineRange visibleLineRange(const QRectF& visible) const;

    const std::vector<MinimapLine>& lines() const { return m_lines; }
    double documentHeight() const { return m_documentHeight; }
    qsizetype firstVisibleLine() const { return m_firstVisibleLine; }
    qsizetype lastVisibleLine() const { return m_lastVisibleLine; }
    const ThemePalette& themePalette() const { return m_palette; }
    bool isTracking() const { return m_tracking; }

    // The height of one row in a strip of that size with `count` rows.
    static double rowHeight(QSizeF size, qsizetype count);
    // Row `index` of `count`: indented by 35% of the line's indent, as long as its
    // fraction of the inner width; rows taller than 3 points keep a 1-point gap.
    static QRectF barRect(const MinimapLine& line, qsizetype index, qsizetype count, QSizeF size);
    // The band over lines first...last, at least 3 points high (growing upward).
    static QRectF bandRect(qsizetype first, qsizetype last, qsizetype count, QSizeF size);
    static Color barColor(MinimapLineKind kind, const ThemePalette& palette);
    // The document fraction from the top for a pointer at height `y`, limited to
    // 0...1; for a strip 1 point high or less `y` itself is the fraction from the
    // bottom. A value that is not a number counts as the bottom.
    static double scrubFraction(double y, double height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void scrub(const QPointF& position);

    std::vector<MinimapLine> m_lines;
    ThemePalette m_palette;
    double m_documentHeight = 1;
    qsizetype m_firstVisibleLine = 0;
    qsizetype m_lastVisibleLine = 0;
    bool m_tracking = false;
};

} // namespace BorvaneMarkdown
