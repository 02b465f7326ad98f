/*
 * Draws the tab pills and the plus glyph by hand and turns mouse input into callbacks; it never
 * changes the tabs or the selection on its own. Painting and pressing first rebuild m_layout from
 * the current tabs, selection and height, while release and hover reuse the last one. A press
 * reports its tab at once and remembers it; the release reports it again only if it is still open
 * and not yet selected. Painting and hit testing share the same static geometry functions, so a
 * change there moves both together.
 */
#include "views/TabBarView.h"

#include "platform/Contrast.h"
#include "platform/Font.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

constexpr double firstPillX = 8;
constexpr double pillSpacing = 6;
constexpr double selectedExtraWidth = 18;
constexpr double newTabWidth = 24;
constexpr double newTabSlop = 4;
constexpr double cornerRadius = 13;
constexpr double crossHalf = 3.5;
constexpr double plusHalf = 4;
constexpr double glyphLineWidth = 1.4;

std::optional<QUuid> pillAt(const TabBarView::PillLayout& layout, const QPointF& point)
{
    for (const TabBarView::PillRect& pill : layout.tabRects) {
        if (pill.rect.contains(point))
            return pill.id;
    }
    return std::nullopt;
}

} // namespace

TabBarView::TabBarView(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setAutoFillBackground(true);
    apply(m_palette);
}

// m_layout keeps the former pills until the next paint or press, and the hovered and tracked ids
// stay as they are. An id taken from any of them may therefore belong to a tab that is gone and
// has to be looked up with tab().
void TabBarView::setTabs(std::vector<ReaderTab> tabs)
{
    m_tabs = std::move(tabs);
    update();
}

void TabBarView::setSelectedID(std::optional<QUuid> id)
{
    m_selectedID = id;
    update();
}

void TabBarView::apply(const ThemePalette& palette)
{
    m_palette = palette;
    QPalette look = this->palette();
    look.setColor(QPalette::Window, palette.toolbarBackground.toQColor());
    setPalette(look);
    update();
}

void TabBarView::report(const std::function<void(const QUuid&)>& callback, qsizetype index) const
{
    if (index < 0 || index >= static_cast<qsizetype>(m_tabs.size()))
        return;
    // Copied first: the callback may replace the tabs.
    const QUuid id = m_tabs[static_cast<std::size_t>(index)].id;
    if (callback)
        callback(id);
}

void TabBarView::selectTab(qsizetype index)
{
    report(onSelect, index);
}

void TabBarView::closeTab(qsizetype index)
{
    report(onClose, index);
}

QString TabBarView::label(const ReaderTab& tab)
{
    return tab.isModified ? QStringLiteral("\u2022 ") + tab.title : tab.title;
}

QFont TabBarView::labelFont(bool selected)
{
    return Font::system(12, selected ? Font::Weight::semibold : Font::Weight::regular).toQFont();
}

// A label 100 wide gives 128, or 146 when selected; one 30 wide is raised to 90, or 108. The
// selected extra is added after the clamp, so a selected pill can reach 238.
double TabBarView::pillWidth(double labelWidth, bool selected)
{
    const double width = std::clamp(labelWidth + 2 * horizontalPadding, minPillWidth, maxPillWidth);
    return selected ? width + selectedExtraWidth : width;
}

TabBarView::PillLayout TabBarView::pillLayout(
    const std::vector<ReaderTab>& tabs, const std::optional<QUuid>& selectedID, double height)
{
    PillLayout layout;
    // In a bar 36 high the pills start at y = 5. Two unselected pills of the minimum width sit at
    // x = 8 and 104, with the plus rectangle at 200; without tabs the plus takes the first place,
    // x = 8.
    const double y = (height - pillHeight) / 2;
    double x = firstPillX;
    const QFontMetricsF regular(labelFont(false));
    const QFontMetricsF semibold(labelFont(true));
    for (const ReaderTab& tab : tabs) {
        const bool selected = selectedID && tab.id == *selectedID;
        // The label as drawn, bullet included, so a modified title is not cut short.
        const double labelWidth = (selected ? semibold : regular).horizontalAdvance(label(tab));
        const double width = pillWidth(labelWidth, selected);
        layout.tabRects.push_back({tab.id, QRectF(x, y, width, pillHeight)});
        x += width + pillSpacing;
    }
    layout.newTabRect = QRectF(x, y, newTabWidth, pillHeight);
    return layout;
}

QRectF TabBarView::closeBox(const QRectF& pill)
{
    // For a pill ending at x = 154 the cross is centred on 142 and the box spans 135 to 149.
    const QPointF centre = closeGlyphCentre(pill);
    return QRectF(centre.x() - closeSize / 2, centre.y() - closeSize / 2, closeSize, closeSize);
}

QRectF TabBarView::labelRect(const QRectF& pill, bool selected, double labelHeight)
{
    // A selected pill from 8 to 154 gives its label 21 to 135; an unselected one from 8 to 136
    // gives it 17 to 126. Both hold the 100-wide label that led to those pill widths.
    const double x = pill.left() + (selected ? 13 : 9);
    const double right = selected ? closeBox(pill).left() : pill.right() - 10;
    return QRectF(x, pill.center().y() - labelHeight / 2, std::max(right - x, 0.0), labelHeight);
}

void TabBarView::layOut()
{
    m_layout = pillLayout(m_tabs, m_selectedID, height());
}

// Null for an unknown id. The pointer leads into m_tabs and is valid only until the tabs are next
// replaced.
const ReaderTab* TabBarView::tab(const QUuid& id) const
{
    const auto found = std::find_if(m_tabs.begin(), m_tabs.end(), [&id](const ReaderTab& tab) { return tab.id == id; });
    return found == m_tabs.end() ? nullptr : &*found;
}

void TabBarView::paintEvent(QPaintEvent*)
{
    // Height, tabs or selection may have changed since the last layout.
    layOut();
    QPainter painter(this);
    painter.fillRect(rect(), m_palette.toolbarBackground.toQColor());
    painter.setRenderHint(QPainter::Antialiasing);

    for (const PillRect& pill : m_layout.tabRects) {
        const ReaderTab* shown = tab(pill.id);
        if (!shown)
            continue;
        const bool selected = m_selectedID && pill.id == *m_selectedID;
        QPainterPath path;
        path.addRoundedRect(pill.rect, cornerRadius, cornerRadius);
        if (selected) {
            painter.fillPath(path, m_palette.background.toQColor());
            painter.strokePath(path, QPen(m_palette.separator.withAlpha(0.6).toQColor(), 1));
        } else if (m_hoverTabID && pill.id == *m_hoverTabID) {
            painter.fillPath(path, m_palette.text.withAlpha(0.08).toQColor());
        }

        const QFont font = labelFont(selected);
        const QRectF area = labelRect(pill.rect, selected, QFontMetricsF(font).height());
        // Saved and restored around the label, since its clip would otherwise also cut off the
        // close cross, the pills that follow and the plus glyph.
        painter.save();
        painter.setClipRect(area);
        painter.setFont(font);
        // The other tabs' labels are quieter, but still readable on the bar.
        painter.setPen(
            (selected ? m_palette.text : Contrast::readableTint(m_palette.text, 0.65, m_palette.toolbarBackground))
                .toQColor());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label(*shown));
        painter.restore();

        // Goes with mousePressEvent(), which honours the close box of the selected pill alone.
        if (selected) {
            const QPointF c = closeGlyphCentre(pill.rect);
            painter.setPen(QPen(m_palette.text.withAlpha(0.45).toQColor(), glyphLineWidth));
            painter.drawLine(
                QPointF(c.x() - crossHalf, c.y() - crossHalf), QPointF(c.x() + crossHalf, c.y() + crossHalf));
            painter.drawLine(
                QPointF(c.x() + crossHalf, c.y() - crossHalf), QPointF(c.x() - crossHalf, c.y() + crossHalf));
        }
    }

    const QPointF plus = m_layout.newTabRect.center();
    painter.setPen(QPen(m_palette.text.withAlpha(0.55).toQColor(), glyphLineWidth));
    painter.drawLine(QPointF(plus.x() - plusHalf, plus.y()), QPointF(plus.x() + plusHalf, plus.y()));
    painter.drawLine(QPointF(plus.x(), plus.y() - plusHalf), QPointF(plus.x(), plus.y() + plusHalf));
}

void TabBarView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPointF point = event->position();
    layOut();
    // The slop makes the 24 by 26 target 32 by 34. It must stay below the 6-point gap before the
    // plus, or it would take presses from the last pill, because this test comes first.
    if (m_layout.newTabRect.adjusted(-newTabSlop, -newTabSlop, newTabSlop, newTabSlop).contains(point)) {
        if (onNewTab)
            onNewTab();
        return;
    }
    const auto found = std::find_if(m_layout.tabRects.begin(), m_layout.tabRects.end(),
        [&point](const PillRect& pill) { return pill.rect.contains(point); });
    if (found == m_layout.tabRects.end())
        return;
    // Copied, because a callback may lead to a new layout and leave the iterator dangling.
    const PillRect pill = *found;
    // On an unselected pill no cross is drawn, so a press in that spot falls through and selects
    // the tab.
    if (m_selectedID && pill.id == *m_selectedID && closeBox(pill.rect).contains(point)) {
        // The tab is closing: its release must not select it again.
        m_trackingTabID.reset();
        if (onClose)
            onClose(pill.id);
        return;
    }
    // Set before the callback, which may replace the tabs; the release checks the id again.
    m_trackingTabID = pill.id;
    if (onSelect)
        onSelect(pill.id);
}

void TabBarView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_trackingTabID)
        return;
    const QUuid id = *m_trackingTabID;
    // Cleared whatever the outcome, so one press leads to at most one further report.
    m_trackingTabID.reset();
    // If the press has already led to a new selection, the last condition ends it here. The
    // release thus counts only when the owner left the selection unchanged, and only with the
    // pointer still on the same pill.
    const auto pill = std::find_if(m_layout.tabRects.begin(), m_layout.tabRects.end(),
        [&id](const PillRect& candidate) { return candidate.id == id; });
    // The press may have changed the tabs: report only a tab that is still open.
    if (pill == m_layout.tabRects.end() || !pill->rect.contains(event->position()) || !tab(id)
        || (m_selectedID && id == *m_selectedID))
        return;
    if (onSelect)
        onSelect(id);
}

void TabBarView::mouseMoveEvent(QMouseEvent* event)
{
    // Uses the last layout instead of measuring every label on each move. Before the first paint
    // or press it is empty and nothing is hovered.
    const std::optional<QUuid> hovered = pillAt(m_layout, event->position());
    // Repaints only when the pointer enters another pill or a gap, not on each move within a pill.
    if (hovered != m_hoverTabID) {
        m_hoverTabID = hovered;
        update();
    }
}

void TabBarView::leaveEvent(QEvent*)
{
    // No move event arrives once the pointer is outside, so the last pill would stay highlighted.
    if (m_hoverTabID) {
        m_hoverTabID.reset();
        update();
    }
}

} // namespace BorvaneMarkdown
