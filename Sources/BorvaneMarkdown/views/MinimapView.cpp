/*
 * Draws a document as a strip of bars and turns presses and drags on it into document fractions.
 * updateFrom fills the rows and the document height that visibleLineRange maps a rectangle with,
 * while setVisibleLines stores the pair of lines that paintEvent marks with a band. updateFrom
 * leaves that pair alone, so a changed document needs a setVisibleLines call too. The static
 * geometry keeps no state and has y growing upward; painting and scrub each convert to or from
 * widget coordinates.
 */
#include "views/MinimapView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

namespace {

// A rectangle of the y-up geometry in the widget's y-down coordinates.
QRectF flipped(const QRectF& rect, double height)
{
    // With y growing upward the top edge is y + height, and that edge becomes the new y: in a
    // height of 200, y 196 and height 3 give 1.
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

} // namespace

MinimapView::MinimapView(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void MinimapView::updateFrom(const QTextEdit* textView, const ThemePalette& palette)
{
    m_palette = palette;
    m_lines = MinimapModel::lines(textView);
    // The used height: from the top of the first laid-out line to the bottom of the
    // last, without the document's margins (an empty text uses none).
    double top = 0;
    double bottom = 0;
    bool found = false;
    for (const MinimapLine& line : m_lines) {
        if (line.rect.height() <= 0)
            continue;
        // The first laid-out row sets both edges, since starting from 0 would count the margin
        // above it. Rows at 20 to 35 and 35 to 50 give a height of 30.
        top = found ? std::min(top, line.rect.top()) : line.rect.top();
        bottom = found ? std::max(bottom, line.rect.bottom()) : line.rect.bottom();
        found = true;
    }
    m_documentHeight = std::max(bottom - top, 1.0);
    update();
}

void MinimapView::apply(const ThemePalette& palette)
{
    m_palette = palette;
    update();
}

void MinimapView::setVisibleLines(qsizetype first, qsizetype last)
{
    if (first == m_firstVisibleLine && last == m_lastVisibleLine)
        return;
    m_firstVisibleLine = first;
    m_lastVisibleLine = std::max(last, first);
    update();
}

MinimapLineRange MinimapView::visibleLineRange(const QRectF& visible) const
{
    return MinimapModel::lineRange(visible, m_lines, m_documentHeight);
}

double MinimapView::rowHeight(QSizeF size, qsizetype count)
{
    return count > 0 ? size.height() / static_cast<double>(count) : 0;
}

// In a strip 100 by 200 with 50 rows, a row is 4 high and the inner width is 90, so index 0 with
// indent 1 and fraction 0.5 gives x 36.5, y 196, width 45 and height 3.
QRectF MinimapView::barRect(const MinimapLine& line, qsizetype index, qsizetype count, QSizeF size)
{
    const double row = rowHeight(size, count);
    const double inner = size.width() - 2 * inset;
    const double x = inset + inner * line.indent * 0.35;
    const double width = std::max(inner * line.fraction, minBarHeight);
    const double y = size.height() - row * static_cast<double>(index + 1);
    const double height = row > 3 ? std::max(row - 1, minBarHeight) : std::max(row, minBarHeight);
    return QRectF(x, y, width, height);
}

QRectF MinimapView::bandRect(qsizetype first, qsizetype last, qsizetype count, QSizeF size)
{
    const double row = rowHeight(size, count);
    const double bottom = size.height() - row * static_cast<double>(last + 1);
    const double height = std::max(size.height() - row * static_cast<double>(first) - bottom, 3.0);
    return QRectF(0, bottom, size.width(), height);
}

Color MinimapView::barColor(MinimapLineKind kind, const ThemePalette& palette)
{
    switch (kind) {
    case MinimapLineKind::heading:
        return palette.heading;
    case MinimapLineKind::code:
        return palette.codeText.withAlpha(0.75);
    case MinimapLineKind::link:
        return palette.link;
    case MinimapLineKind::quote:
        return palette.blockquote;
    case MinimapLineKind::text:
        break;
    }
    return palette.text.withAlpha(0.38);
}

double MinimapView::scrubFraction(double y, double height)
{
    double fraction = height > 1 ? y / height : y;
    // NaN is caught first because std::clamp would let it through; it becomes 1 here, so the
    // result is 0.
    fraction = std::isnan(fraction) ? 1 : std::clamp(fraction, 0.0, 1.0);
    return 1 - fraction;
}

void MinimapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QSizeF area = size();
    painter.fillRect(rect(), m_palette.minimapBackground.toQColor());
    if (m_lines.empty())
        return;

    const double height = area.height();
    painter.fillRect(flipped(QRectF(0, 0, 1, height), height), m_palette.separator.withAlpha(0.6).toQColor());
    const qsizetype count = static_cast<qsizetype>(m_lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        const MinimapLine& line = m_lines[static_cast<std::size_t>(i)];
        painter.fillRect(flipped(barRect(line, i, count, area), height), barColor(line.kind, m_palette).toQColor());
    }

    // The band comes after the bars and is translucent, so the bars under it stay visible.
    const QRectF band = flipped(bandRect(m_firstVisibleLine, m_lastVisibleLine, count, area), height);
    painter.fillRect(band, m_palette.selectionBackground.withAlpha(0.18).toQColor());
    painter.setPen(QPen(m_palette.text.withAlpha(0.28).toQColor(), 1));
    painter.setBrush(Qt::NoBrush);
    // The pen is 1 wide and centred on the edge, so moving the edge in by 0.5 keeps the outline
    // inside the band.
    painter.drawRect(band.adjusted(0.5, 0.5, -0.5, -0.5));
}

void MinimapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_tracking = true;
    scrub(event->position());
}

void MinimapView::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag that began with a left press reports; a move with just another button held does
    // nothing.
    if (m_tracking)
        scrub(event->position());
}

void MinimapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_tracking = false;
}

void MinimapView::scrub(const QPointF& position)
{
    const double height = size().height();
    // The pointer's y grows downward, so it is turned over first. At y 50 in a height of 200 this
    // passes 150, which is 0.75 from the bottom and gives 0.25 from the top.
    const double fraction = scrubFraction(height - position.y(), height);
    if (onScrub)
        onScrub(fraction);
}

} // namespace BorvaneMarkdown
