#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>

namespace BorvaneMarkdown {

// The thin handle over the minimap strip's leading edge: dragging it asks for a new
// strip width, reported through onResize and limited to 80...400 points; it shows a
// 1-point accent line while the pointer is over it. The grip never changes
// minimapWidth itself: the shell writes it. Main thread only.
class MinimapGrip : public QWidget {
public:
    static constexpr double minimumWidth = 80;
    static constexpr double maximumWidth = 400;
    static constexpr double defaultWidth = 110;
    // The grip is this wide and starts this far before the strip's leading edge.
    static constexpr double thickness = 10;
    static constexpr double edgeOverhang = 4;

    explicit MinimapGrip(QWidget* parent = nullptr);

    // The strip width asked for by a drag, already limited to 80...400.
    std::function<void(double width)> onResize;

    // The strip's current width, written by the shell; a drag starts from it.
    double minimapWidth() const { return m_minimapWidth; }
    void setMinimapWidth(double width) { m_minimapWidth = width; }
    bool isHovering() const { return m_hovering; }

    // min(max(width, 80), 400).
    static double clampedWidth(double width);
    // The width for a drag that began at window x `startX` with the strip
    // `startWidth` wide and is now at `currentX`: moving left widens the strip,
    // which sits at the window's trailing side.
    static double draggedWidth(double startWidth, double startX, double currentX);
    // Where the grip goes over a strip whose leading edge is at `stripLeadingEdge`
    // in a document area: 4 points before that edge, 10 wide, as high as the area.
    static QRectF placement(double stripLeadingEdge, const QRectF& documentArea);
    // The hover line, 1 point wide in the middle of a grip `height` high.
    static QRectF hoverLineRect(double height) { return QRectF(3.5, 0, 1, height); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_minimapWidth = defaultWidth;
    double m_dragStartWidth = defaultWidth;
    double m_dragStartX = 0;
    bool m_hovering = false;
};

} // namespace BorvaneMarkdown
