#include "shell/AppDelegate.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/ReaderDocument.h"
#include "shell/ReaderTextView.h"
#include "views/HeadingSidebar.h"

#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

bool AppDelegate::handleNavigation(ReaderNavigation::Key key)
{
    // The keys come only from the preview, so the preview is what they scroll,
    // wherever the layout shows it.
    ReaderTextView* view = m_textView;
    const double documentHeight = view->document()->documentLayout()->documentSize().height();
    const double visibleHeight = view->viewport()->height();
    const double current = view->verticalScrollBar()->value();
    setScrollOffset(ReaderNavigation::scrollOffset(key, current, documentHeight, visibleHeight), view);
    QTimer::singleShot(0, this, [this] { updateStatusPosition(); });
    return true;
}

void AppDelegate::setScrollOffset(double y, ReaderTextView* view)
{
    QScrollBar* bar = view->verticalScrollBar();
    const double clamped = std::clamp(y, 0.0, static_cast<double>(bar->maximum()));
    bar->setValue(static_cast<int>(std::lround(clamped)));
    view->horizontalScrollBar()->setValue(0);
}

void AppDelegate::setZoomedFontSize(double size)
{
    // Also when the size did not change: the store and the render follow every call.
    m_fontSize = std::clamp(size, minimumFontSize, maximumFontSize);
    SettingsStore::setValue(SettingsKeys::fontSize, m_fontSize);
    render();
}

void AppDelegate::reloadOutline()
{
    m_outlineView->clearContents();
    m_outlineView->setRowCount(static_cast<int>(m_headings.size()));
    const double columnWidth
        = m_outlineView->viewport()->width() > 0 ? m_outlineView->viewport()->width() : m_sidebarWidth;
    for (int row = 0; row < static_cast<int>(m_headings.size()); ++row) {
        const Heading& heading = m_headings[static_cast<std::size_t>(row)];
        auto* cell = new HeadingSidebarCell;
        cell->configure(heading.title, heading.level, m_palette);
        m_outlineView->setCellWidget(row, 0, cell);
        m_outlineView->setRowHeight(row,
            static_cast<int>(std::ceil(HeadingSidebarLayout::rowHeight(heading.title, heading.level, columnWidth))));
    }
}

void AppDelegate::outlineClicked(int row)
{
    if (row < 0 || row >= static_cast<int>(m_headings.size()))
        return;
    const Heading& heading = m_headings[static_cast<std::size_t>(row)];
    ReaderTextView* view = activeTextView();
    qsizetype position = heading.range.location;
    if (view == m_sourceTextView) {
        const DocumentSession* session = selectedSession();
        if (!session)
            return;
        position = ReaderDocument::rangeOfSourceLine(heading.sourceLine, session->markdown).location;
    }
    QTextCursor cursor(view->document());
    cursor.setPosition(static_cast<int>(std::min<qsizetype>(position, view->document()->characterCount() - 1)));
    // The heading's line goes to the top of the view.
    const QRectF block = view->document()->documentLayout()->blockBoundingRect(cursor.block());
    setScrollOffset(block.top(), view);
    view->setTextCursor(cursor);
    view->setFocus(Qt::OtherFocusReason);
    updateStatusPosition();
}

} // namespace BorvaneMarkdown
