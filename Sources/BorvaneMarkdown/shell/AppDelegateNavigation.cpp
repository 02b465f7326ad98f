#include "shell/AppDelegate.h"

#include "platform/DocumentGeometry.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/DocumentPositions.h"
#include "shell/DocumentScrollView.h"
#include "shell/FindIndicator.h"
#include "shell/GoToLinePrompt.h"
#include "shell/ReaderDocument.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/HeadingSidebar.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

namespace {

// The height of an outline row that shows no heading.
constexpr double plainOutlineRowHeight = 30;
// Rows above and below the ones in view that keep their cells, so a short scroll
// finds its rows' cells made.
constexpr int outlineCellMargin = 40;

} // namespace

bool AppDelegate::handleNavigation(ReaderNavigation::Key key)
{
    // The keys come only from the preview, so the preview is what they scroll,
    // wherever the layout shows it.
    QTextEdit* view = m_textView;
    const double current = view->verticalScrollBar()->value();
    const double visibleHeight = view->viewport()->height();
    setScrollOffset(
        ReaderNavigation::scrollOffset(key, current, DocumentPositions::documentHeight(*view), visibleHeight), view);
    scheduleScrollFollowUp();
    return true;
}

void AppDelegate::setScrollOffset(double y, QTextEdit* view)
{
    if (!view)
        return;
    // Completing the layout brings the scroll range up to date first.
    const double maximum = std::max(0.0, DocumentPositions::documentHeight(*view) - view->viewport()->height());
    const double clamped = std::max(std::min(y, maximum), 0.0);
    view->verticalScrollBar()->setValue(static_cast<int>(std::lround(clamped)));
    view->horizontalScrollBar()->setValue(0);
}

void AppDelegate::setScrollOffset(double y, DocumentScrollView* scrollView)
{
    if (scrollView)
        setScrollOffset(y, qobject_cast<QTextEdit*>(scrollView->documentView()));
}

void AppDelegate::scheduleScrollFollowUp()
{
    QTimer::singleShot(0, this, [this] {
        updateStatusPosition();
        updateMinimapViewport();
    });
}

void AppDelegate::goToLine()
{
    const DocumentSession* session = selectedSession();
    if (!session)
        return;
    const qsizetype lines = ReaderDocument::lineCount(session->markdown);
    if (lines < 1)
        return;
    GoToLinePrompt prompt(lines, m_window.get());
    QApplication::setActiveWindow(m_window.get());
    const std::optional<QString> answer = prompt.ask();
    if (!answer)
        return;
    const std::optional<qsizetype> line = GoToLinePrompt::lineNumber(*answer, lines);
    if (!line)
        return;
    const std::optional<double> offset = goToLineOffset(*line);
    if (!offset)
        return;
    setScrollOffset(*offset, m_mainScroll);
    scheduleScrollFollowUp();
}

std::optional<double> AppDelegate::goToLineOffset(qsizetype line)
{
    const DocumentSession* session = selectedSession();
    if (!session)
        return std::nullopt;
    const qsizetype lines = ReaderDocument::lineCount(session->markdown);
    if (line < 1 || line > lines)
        return std::nullopt;
    QTextDocument& source = *m_sourceTextView->document();
    if (DocumentGeometry::textLength(source) == 0)
        return std::nullopt;
    const TextRange range = ReaderDocument::rangeOfSourceLine(line, session->markdown);
    // The empty last line after a final line break starts just past the text, and
    // has a line of its own there.
    const double y = DocumentPositions::lineTop(source, range.location);
    // The line lands at the top of the view, below the view's own inset. The offset
    // is in the coordinates of the view the main holder shows: the preview's in the
    // preview layout, the source's wherever the source is the main view (also in the
    // split layouts while the mode is still Preview).
    if (m_mainScroll->documentView() == m_textView)
        return m_sourceMap.previewY(y);
    return y;
}

void AppDelegate::zoomIn()
{
    setZoomedFontSize(m_fontSize + 1);
}

void AppDelegate::zoomOut()
{
    setZoomedFontSize(m_fontSize - 1);
}

void AppDelegate::zoomActual()
{
    setZoomedFontSize(defaultFontSize);
}

void AppDelegate::setZoomedFontSize(double size)
{
    // Also when the size did not change: the store and the render follow every call.
    m_fontSize = std::min(std::max(size, minimumFontSize), maximumFontSize);
    SettingsStore::setValue(SettingsKeys::fontSize, m_fontSize);
    render();
}

double AppDelegate::heightOfOutlineRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_headings.size()))
        return plainOutlineRowHeight;
    const Heading& heading = m_headings[static_cast<std::size_t>(row)];
    const double columnWidth = m_outlineView->columnCount() > 0 ? m_outlineView->columnWidth(0) : m_sidebarContentWidth;
    return HeadingSidebarLayout::rowHeight(heading.title, heading.level, columnWidth);
}

void AppDelegate::updateOutlineRowHeights(int count)
{
    count = std::min({count, m_outlineView->rowCount(), static_cast<int>(m_headings.size())});
    for (int row = 0; row < count; ++row)
        m_outlineView->setRowHeight(row, static_cast<int>(std::ceil(heightOfOutlineRow(row)) + outlineRowSpacing));
}

void AppDelegate::reloadOutline()
{
    // Filling the table is not the user's selection: it jumps nowhere.
    const QSignalBlocker quiet(m_outlineView);
    m_outlineView->setRowCount(static_cast<int>(m_headings.size()));
    updateOutlineCells(true);
    // The row heights follow in updateSidebarLayout(), which every reload is followed by.
}

void AppDelegate::updateOutlineCells(bool reconfigure)
{
    const int count = std::min(m_outlineView->rowCount(), static_cast<int>(m_headings.size()));
    if (count == 0)
        return;
    // Only the rows in view and a margin around them have cells, as a table makes
    // views only for the rows it shows: a widget per heading made every placing of
    // the cells quadratic in the outline's length (each widget is clipped against
    // all of its later siblings).
    const int viewportHeight = std::max(m_outlineView->viewport()->height(), 1);
    const int top = m_outlineView->rowAt(0);
    const int bottom = m_outlineView->rowAt(viewportHeight - 1);
    const int first = std::max((top < 0 ? 0 : top) - outlineCellMargin, 0);
    const int last = std::min((bottom < 0 ? count - 1 : bottom) + outlineCellMargin, count - 1);
    for (int row = 0; row < count; ++row) {
        auto* cell = dynamic_cast<HeadingSidebarCell*>(m_outlineView->cellWidget(row, 0));
        if (row < first || row > last) {
            if (cell)
                m_outlineView->removeCellWidget(row, 0);
            continue;
        }
        if (cell && !reconfigure)
            continue;
        if (!cell) {
            cell = new HeadingSidebarCell;
            m_outlineView->setCellWidget(row, 0, cell);
        }
        const Heading& heading = m_headings[static_cast<std::size_t>(row)];
        cell->setObjectName(HeadingSidebarLayout::cellIdentifier);
        cell->configure(heading.title, heading.level, m_palette);
    }
}

void AppDelegate::outlineClicked()
{
    const QModelIndexList selected = m_outlineView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    if (row < 0 || row >= static_cast<int>(m_headings.size()))
        return;
    // A copy: the jump may render nothing, but the list belongs to the renders.
    const Heading heading = m_headings[static_cast<std::size_t>(row)];
    navigate(heading);
}

void AppDelegate::navigate(const Heading& heading)
{
    ReaderTextView* view = activeTextView();
    // The range belongs to the view that shows it: the heading's source line in the
    // source view (also in the split layouts while the mode is still Preview), its
    // rendered text in the preview.
    TextRange range = heading.range;
    if (view == m_sourceTextView) {
        const DocumentSession* session = selectedSession();
        if (!session)
            return;
        range = ReaderDocument::rangeOfSourceLine(heading.sourceLine, session->markdown);
    }

    // Scrolled into view as little as it takes, like any range a view reveals.
    const QRectF target = DocumentPositions::rangeRect(*view->document(), range);
    const QRectF visible = DocumentPositions::visibleRect(*view);
    if (target.top() < visible.top())
        setScrollOffset(target.top(), view);
    else if (target.bottom() > visible.bottom())
        setScrollOffset(std::min(target.top(), target.bottom() - visible.height()), view);

    FindIndicator::show(*view, range, m_palette.selectionBackground);
    view->setFocus(Qt::OtherFocusReason);
    updateStatusPosition();
    updateMinimapViewport();
}

} // namespace BorvaneMarkdown
