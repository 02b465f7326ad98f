/*
 * Places the split and the rail in a row and keeps the grip, which belongs to no layout, over the
 * strip by recomputing its geometry whenever the area, the rail or the strip changes.
 */
#include "shell/DocumentAreaView.h"

#include "views/MinimapGrip.h"

#include <QEvent>
#include <QHBoxLayout>

namespace BorvaneMarkdown {

DocumentAreaView::DocumentAreaView(QWidget* parent)
    : QWidget(parent)
{
}

void DocumentAreaView::setContents(QWidget* documentSplit, QWidget* rightRail, QWidget* strip, MinimapGrip* grip)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(documentSplit, 1);
    layout->addWidget(rightRail);
    m_strip = strip;
    m_grip = grip;
    grip->setParent(this);
    // Both are watched because a widget's move events are relative to its parent: when the rail
    // shifts, the strip inside it gets none.
    strip->installEventFilter(this);
    rightRail->installEventFilter(this);
    placeGrip();
}

void DocumentAreaView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeGrip();
}

bool DocumentAreaView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        placeGrip();
    return QWidget::eventFilter(watched, event);
}

void DocumentAreaView::placeGrip()
{
    // A resize can arrive before setContents has supplied the widgets.
    if (!m_strip || !m_grip)
        return;
    const double leadingEdge = m_strip->mapTo(this, QPoint(0, 0)).x();
    m_grip->setGeometry(MinimapGrip::placement(leadingEdge, QRectF(rect())).toRect());
    m_grip->raise();
}

} // namespace BorvaneMarkdown
