/*
 * Turns horizontal drags on a thin handle into width requests for the minimap strip. A left press
 * records the starting width and pointer position, and each move computes a width from that pair
 * and passes it to onResize. Hovering is separate state that only decides whether the accent line
 * is painted.
 */
#include "views/MinimapGrip.h"

#include "platform/SystemColors.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace BorvaneMarkdown {

MinimapGrip::MinimapGrip(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::SizeHorCursor);
    setAccessibleName(QStringLiteral("Resize the minimap"));
}

double MinimapGrip::clampedWidth(double width)
{
    return std::min(std::max(width, minimumWidth), maximumWidth);
}

double MinimapGrip::draggedWidth(double startWidth, double startX, double currentX)
{
    // A drag from x 900 to 860 on a 110-point strip asks for 150; going on to 500 would give 510,
    // which is limited to 400.
    return clampedWidth(startX - currentX + startWidth);
}

QRectF MinimapGrip::placement(double stripLeadingEdge, const QRectF& documentArea)
{
    return QRectF(stripLeadingEdge - edgeOverhang, documentArea.y(), thickness, documentArea.height());
}

void MinimapGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Every move is measured from this starting pair, so widths written through setMinimapWidth()
    // during the drag do not add up.
    m_dragStartWidth = m_minimapWidth;
    // Scene coordinates belong to the window; local ones would shift as the grip follows the
    // strip's edge.
    m_dragStartX = event->scenePosition().x();
}

void MinimapGrip::mouseMoveEvent(QMouseEvent* event)
{
    // Moves arrive only while a button is held (no mouse tracking), and only after a
    // press on the grip itself.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const double width = draggedWidth(m_dragStartWidth, m_dragStartX, event->scenePosition().x());
    if (onResize)
        onResize(width);
    // Show the new width during the drag, not after it.
    if (QWidget* container = parentWidget(); container && container->layout())
        container->layout()->activate();
}

void MinimapGrip::enterEvent(QEnterEvent*)
{
    m_hovering = true;
    update();
}

void MinimapGrip::leaveEvent(QEvent*)
{
    m_hovering = false;
    update();
}

void MinimapGrip::paintEvent(QPaintEvent*)
{
    if (!m_hovering)
        return;
    QPainter painter(this);
    painter.fillRect(
        hoverLineRect(height()), SystemColors::color(SystemColor::controlAccent).withAlpha(0.7).toQColor());
}

} // namespace BorvaneMarkdown
