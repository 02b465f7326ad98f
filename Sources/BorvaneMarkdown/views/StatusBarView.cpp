/*
 * Turns the numbers it is given into two label texts and places the labels and the zoom control by
 * hand, without a Qt layout. Text changes and resizes go through updateLayout(), which passes the
 * bar's size and the children's size hints to the static frames() and applies the rectangles it
 * returns. Zoom requests travel the other way, from the zoom control through onZoomChange.
 */
#include "views/StatusBarView.h"

#include "platform/Font.h"
#include "views/PercentText.h"
#include "views/ZoomControlBar.h"

#include <QLabel>

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

constexpr double edgeInset = 12;
constexpr double gap = 14;
const QString separator = QStringLiteral(" \u00B7 ");

// A part 16 high in a bar 24 high starts at y = 4; a part taller than the bar sticks out equally
// above and below.
QRectF centred(double x, double width, double height, double barHeight)
{
    return QRectF(x, (barHeight - height) / 2, width, height);
}

QLabel* makeLabel(QWidget* parent, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Font::monospacedDigitSystem(11).toQFont());
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

StatusBarView::StatusBarView(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    m_statsLabel = makeLabel(this, Qt::AlignLeft);
    // Replaces the font makeLabel() has just set; only the position label keeps that one.
    m_statsLabel->setFont(Font::system(11).toQFont());
    m_positionLabel = makeLabel(this, Qt::AlignRight);
    m_zoomControl = new ZoomControlBar(this);
    // onZoomChange is read at each call, not captured, so it may be set or replaced after
    // construction.
    m_zoomControl->onChange = [this](double size) {
        if (onZoomChange)
            onZoomChange(size);
    };
    apply(m_palette);
    updateLayout();
}

void StatusBarView::apply(const ThemePalette& palette)
{
    m_palette = palette;
    QPalette look = this->palette();
    look.setColor(QPalette::Window, palette.sidebarBackground.toQColor());
    setPalette(look);
    for (QLabel* label : {m_statsLabel, m_positionLabel}) {
        // Starts from the label's own palette, so only the text colour changes.
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, palette.text.withAlpha(0.7).toQColor());
        label->setPalette(text);
    }
    m_zoomControl->apply(palette);
    update();
}

void StatusBarView::setStatistics(qint64 words, qint64 characters, qint64 lines, qint64 minutes)
{
    m_statsLabel->setText(statisticsText(words, characters, lines, minutes));
    // The new text has a new size hint, and the old rectangle could cut it off.
    updateLayout();
}

void StatusBarView::setPosition(qint64 line, qint64 totalLines, double percent)
{
    m_positionLabel->setText(positionText(line, totalLines, percent));
    // Moves the statistics too: a wider position leaves them less room.
    updateLayout();
}

void StatusBarView::setFontSize(double size)
{
    m_zoomControl->setFontSize(size);
}

QString StatusBarView::statisticsText(qint64 words, qint64 characters, qint64 lines, qint64 minutes)
{
    // Zero and negative minutes also read "< 1 min".
    const QString time = minutes < 1 ? QStringLiteral("< 1 min") : QString::number(minutes) + QStringLiteral(" min");
    return QString::number(words) + QStringLiteral(" words") + separator + QString::number(characters)
        + QStringLiteral(" characters") + separator + QString::number(lines) + QStringLiteral(" lines") + separator
        + time + QStringLiteral(" read");
}

QString StatusBarView::positionText(qint64 line, qint64 totalLines, double percent)
{
    return QStringLiteral("Ln ") + QString::number(line) + u'/' + QString::number(totalLines) + separator
        + roundedPercentText(percent * 100);
}

// Works from the trailing edge inwards. Bar 600 wide, zoom 120, position 80: the zoom starts at
// 600 - 12 - 120 = 468, the position spans 374 to 454, and the statistics have 374 - 14 - 12 = 348
// of room but stop at half the bar, 300. At 300 wide the position starts at 74 and the statistics
// keep 48. Natural widths must not be negative, because std::clamp needs its upper bound at or
// above its lower one.
StatusBarView::Frames StatusBarView::frames(QSizeF bar, QSizeF statistics, QSizeF position, QSizeF zoom)
{
    const double height = bar.height();
    Frames frames;
    // The zoom control and the position hold their natural widths while there is room
    // for them; only a bar too narrow for both squeezes the position, then the zoom.
    const double zoomWidth = std::clamp(bar.width() - 2 * edgeInset, 0.0, zoom.width());
    const double zoomX = bar.width() - edgeInset - zoomWidth;
    frames.zoom = centred(zoomX, zoomWidth, zoom.height(), height);
    const double positionRight = zoomX - gap;
    const double positionWidth = std::clamp(positionRight - edgeInset, 0.0, position.width());
    frames.position = centred(positionRight - positionWidth, positionWidth, position.height(), height);
    const double statisticsRoom = frames.position.left() - gap - edgeInset;
    // The room turns negative in a very narrow bar; the outer max makes that an empty rectangle
    // instead of one with a negative width.
    const double statisticsWidth = std::max(std::min({statistics.width(), bar.width() / 2, statisticsRoom}), 0.0);
    frames.statistics = centred(edgeInset, statisticsWidth, statistics.height(), height);
    return frames;
}

void StatusBarView::updateLayout()
{
    const Frames placed
        = frames(size(), m_statsLabel->sizeHint(), m_positionLabel->sizeHint(), m_zoomControl->sizeHint());
    // toAlignedRect() rounds outwards to whole pixels, so no part gets less than its computed
    // width.
    m_statsLabel->setGeometry(placed.statistics.toAlignedRect());
    m_positionLabel->setGeometry(placed.position.toAlignedRect());
    m_zoomControl->setGeometry(placed.zoom.toAlignedRect());
}

void StatusBarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateLayout();
}

} // namespace BorvaneMarkdown
