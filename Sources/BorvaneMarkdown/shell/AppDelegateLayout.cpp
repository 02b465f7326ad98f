#include "shell/AppDelegate.h"

#include "shell/DocumentScrollView.h"
#include "shell/FrameChangeObserver.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/DirectoryPanel.h"
#include "views/HeadingSidebar.h"

#include <QLayout>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

namespace {

// The folder listing and the outline never go narrower than these, and the listing
// leaves 460 points, the outline 300 beside the listing, to the rest of the window.
constexpr double minimumDirectoryWidth = 160;
constexpr double directoryClearance = 460;
constexpr double minimumOutlineWidth = 140;
constexpr double outlineClearance = 300;

int points(double width)
{
    return static_cast<int>(std::lround(width));
}

// Fits `view` over the whole of `holder` when the holder shows it.
void fitTextView(ReaderTextView* view, DocumentScrollView* holder)
{
    if (holder->documentView() != view || holder->width() <= 0)
        return;
    view->setGeometry(holder->contentsRect());
}

} // namespace

void AppDelegate::wireLayoutObservers()
{
    for (QSplitter* split : {m_splitView, m_documentSplit}) {
        for (int index = 0; index < split->count(); ++index)
            split->setCollapsible(index, splitViewCanCollapseSubview(split->widget(index)));
        // Only a drag of the handle moves the splitter this way, never setSizes().
        connect(split, &QSplitter::splitterMoved, this, [this, split] { splitViewDividerDragged(split); });
    }

    m_frameObserver = new FrameChangeObserver(this);
    m_frameObserver->onFrameChange = [this](QWidget* widget) {
        if (widget == m_window.get())
            windowDidResize();
        else if (widget == m_outlineView->viewport())
            sidebarClipViewFrameDidChange();
        else
            splitViewDidResizeSubviews(m_splitView);
    };
    m_frameObserver->observe(m_window.get());
    m_frameObserver->observe(m_outlineView->viewport());
    m_frameObserver->observe(m_directoryPanel);
    m_frameObserver->observe(m_sidebarScroll);
}

void AppDelegate::layOutMainSplitNow()
{
    // A window that was never shown has laid nothing out yet: its layouts give the
    // split its width, and the split places its subviews in it.
    if (QLayout* layout = m_window->layout())
        layout->activate();
    if (QLayout* layout = m_splitView->parentWidget()->layout())
        layout->activate();
    m_splitView->refresh();
}

void AppDelegate::layOutDocumentAreaNow()
{
    layOutMainSplitNow();
    if (QLayout* layout = m_documentArea->parentWidget()->layout())
        layout->activate();
    if (QLayout* layout = m_rightRail->layout())
        layout->activate();
    if (QLayout* layout = m_documentArea->layout())
        layout->activate();
}

AppDelegate::SidebarWidths AppDelegate::splitViewWidths(
    double splitWidth, bool directoryShown, double directoryWidth, bool outlineShown, double sidebarWidth)
{
    SidebarWidths widths;
    if (directoryShown) {
        widths.directory = std::min(std::max(directoryWidth, minimumDirectoryWidth),
            std::max(splitWidth - directoryClearance, minimumDirectoryWidth));
    }
    if (outlineShown) {
        widths.outline = std::min(std::max(sidebarWidth, minimumOutlineWidth),
            std::max(splitWidth - outlineClearance - widths.directory, minimumOutlineWidth));
    }
    return widths;
}

AppDelegate::SidebarWidths AppDelegate::splitViewWidths() const
{
    const bool directoryShown = m_directoryVisible && !m_distractionFree;
    return splitViewWidths(m_splitView->width(), directoryShown, m_paneLayout.directoryWidth(),
        !m_sidebarScroll->isHidden(), m_paneLayout.sidebarWidth());
}

bool AppDelegate::isSidebarShown() const
{
    if (m_sidebarScroll->isHidden())
        return false;
    // Qt gives a collapsed subview no width in the split's sizes.
    return m_splitView->sizes().value(m_splitView->indexOf(m_sidebarScroll)) > 0;
}

void AppDelegate::positionSplitViewDividers()
{
    layOutMainSplitNow();
    const SidebarWidths widths = splitViewWidths();
    const int directory = points(widths.directory);
    const int outline = points(widths.outline);
    // The document column takes whatever is left.
    m_splitView->setSizes({directory, outline, std::max(0, m_splitView->width() - directory - outline)});
}

void AppDelegate::positionDocumentDivider()
{
    const int width = m_documentSplit->width();
    const std::optional<double> position = m_paneLayout.placeSourceDivider(width);
    if (!position)
        return;
    const int source = points(*position);
    m_documentSplit->setSizes({source, std::max(0, width - source - m_documentSplit->handleWidth())});
}

void AppDelegate::updateSidebarLayout(bool forceHeightUpdate)
{
    if (m_updatingSidebarLayout || m_outlineView->columnCount() == 0)
        return;
    const double width = std::floor(static_cast<double>(m_outlineView->viewport()->width()));
    if (width <= 0 || (!forceHeightUpdate && std::abs(width - m_sidebarContentWidth) <= 0.5))
        return;

    m_updatingSidebarLayout = true;
    m_sidebarContentWidth = width;
    m_outlineView->setColumnWidth(0, points(width));
    // Titles wrap, so a row's height follows the column's width.
    updateOutlineRowHeights(m_outlineView->rowCount());
    m_outlineView->doItemsLayout();
    // The rows in view are known once they have their heights.
    updateOutlineCells(false);
    m_updatingSidebarLayout = false;
}

void AppDelegate::sizeTextViewForScrollView()
{
    fitTextView(activeTextView(), m_mainScroll);
    if (m_distractionFree)
        return;
    fitTextView(m_textView, m_previewScroll);
    fitTextView(m_textView, m_previewPaneScroll);
}

bool AppDelegate::splitViewCanCollapseSubview(const QWidget* subview) const
{
    return subview == m_directoryPanel || subview == m_sidebarScroll;
}

void AppDelegate::splitViewDidResizeSubviews(const QSplitter* splitView)
{
    if (splitView == m_splitView)
        updateSidebarLayout(false);
}

void AppDelegate::splitViewDividerDragged(const QSplitter* splitView)
{
    // The splitter's sizes give a hidden or collapsed pane no width.
    const QList<int> sizes = splitView->sizes();
    if (splitView == m_documentSplit)
        m_paneLayout.documentSplitDragged(sizes.value(0));
    else
        m_paneLayout.mainSplitDragged(sizes.value(0), sizes.value(m_splitView->indexOf(m_sidebarScroll)));
    splitViewDidResizeSubviews(splitView);
}

void AppDelegate::windowDidResize()
{
    updateSidebarLayout(false);
    sizeTextViewForScrollView();
    QTimer::singleShot(0, this, [this] {
        updateMinimap();
        updateMinimapViewport();
    });
}

} // namespace BorvaneMarkdown
