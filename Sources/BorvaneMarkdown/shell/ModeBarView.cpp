/*
 * Lays out the bar by hand, without a Qt layout. Both setItems() and a resize end in placeItems(),
 * which reads the items' size hints, has the static frames() compute the rectangles from sizes
 * alone, and applies them. A size hint that changes later therefore takes effect only at the next
 * of these two calls.
 */
#include "shell/ModeBarView.h"

#include <QFrame>

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

QRectF centredVertically(double x, QSizeF size, double barHeight)
{
    return QRectF(x, (barHeight - size.height()) / 2, size.width(), size.height());
}

} // namespace

ModeBarView::ModeBarView(QWidget* parent)
    : QWidget(parent)
    , m_separator(new QFrame(this))
{
    setFixedHeight(static_cast<int>(barHeight));
    setAutoFillBackground(true);
    m_separator->setFrameShape(QFrame::HLine);
    // A plain line is one stroke of the frame's foreground; a sunken one would take
    // the look's light and dark shades, a white line on a dark theme.
    m_separator->setFrameShadow(QFrame::Plain);
}

void ModeBarView::setSeparatorColor(const Color& color)
{
    QPalette look = m_separator->palette();
    look.setColor(QPalette::WindowText, color.toQColor());
    m_separator->setPalette(look);
}

void ModeBarView::setItems(QWidget* paneButtons, QWidget* modeSwitch, QWidget* minimapButton)
{
    m_paneButtons = paneButtons;
    m_modeSwitch = modeSwitch;
    m_minimapButton = minimapButton;
    // All three must be non-null here, although placeItems() accepts items not yet set.
    // Reparenting hides a widget, so one coming from another parent needs showing again.
    for (QWidget* item : {paneButtons, modeSwitch, minimapButton})
        item->setParent(this);
    placeItems();
}

ModeBarView::Frames ModeBarView::frames(QSizeF bar, QSizeF paneButtons, QSizeF modeSwitch, QSizeF minimapButton)
{
    Frames frames;
    frames.paneButtons = centredVertically(edgeMargin, paneButtons, bar.height());
    frames.minimapButton
        = centredVertically(bar.width() - edgeMargin - minimapButton.width(), minimapButton, bar.height());
    // The order of the clamps decides who wins. With a bar 300 wide and items 100, 120 and 30
    // wide, centring gives 90, the minimap side allows up to 126, and the pane side then raises it
    // to 124.
    double x = (bar.width() - modeSwitch.width()) / 2;
    x = std::min(x, frames.minimapButton.left() - edgeMargin - modeSwitch.width());
    x = std::max(x, frames.paneButtons.right() + edgeMargin);
    frames.modeSwitch = centredVertically(x, modeSwitch, bar.height());
    return frames;
}

void ModeBarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeItems();
}

void ModeBarView::placeItems()
{
    const int separatorHeight = 1;
    m_separator->setGeometry(0, height() - separatorHeight, width(), separatorHeight);
    // A resize can arrive before setItems(); the separator is already placed by then.
    if (!m_paneButtons || !m_modeSwitch || !m_minimapButton)
        return;
    const Frames placed
        = frames(size(), m_paneButtons->sizeHint(), m_modeSwitch->sizeHint(), m_minimapButton->sizeHint());
    m_paneButtons->setGeometry(placed.paneButtons.toRect());
    m_modeSwitch->setGeometry(placed.modeSwitch.toRect());
    m_minimapButton->setGeometry(placed.minimapButton.toRect());
}

} // namespace BorvaneMarkdown
