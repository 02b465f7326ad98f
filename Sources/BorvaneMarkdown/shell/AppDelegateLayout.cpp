#include "shell/AppDelegate.h"

#include "shell/DocumentScrollView.h"
#include "shell/FrameChangeObserver.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/DirectoryPanel.h"
#include "views/DocumentDivider.h"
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
// A document split this narrow or narrower keeps the divider it has.
constexpr double narrowestPlacedDocumentSplit = 200;
// Widths at or below this are a collapsed or hidden pane, never a choice.
constexpr double rememberableWidth = 1;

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
        connect(split, &QSplitter::splitterMoved, this, [this, split] { splitViewDidResizeSubviews(split); });
    }

    m_frameObserver = new FrameChangeObserver(this);
    m_frameObserver->onFrameChange = [this](QWidget* widget) {
        if (widget == m_window.get())
            windowDidResize();
        else if (widget == m_outlineView->viewport())
            sidebarClipViewFrameDidChange();
        else if (widget == m_mainScroll)
            splitViewDidResizeSubviews(m_documentSplit);
        else
            splitViewDidResizeSubviews(m_splitView);
    };
    m_frameObserver->observe(m_window.get());
    m_frameObserver->observe(m_outlineView->viewport());
    m_frameObserver->observe(m_mainScroll);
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
    return splitViewWidths(
        m_splitView->width(), directoryShown, m_directoryWidth, !m_sidebarScroll->isHidden(), m_sidebarWidth);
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
    const double width = m_documentSplit->width();
    if (width <= narrowestPlacedDocumentSplit)
        return;
    const double position = documentDividerPosition(width, m_sourcePaneWidth);
    const int source = points(position);
    const int handle = m_documentSplit->handleWidth();
    m_adjustingDocumentSplit = true;
    m_documentSplit->setSizes({source, std::max(0, points(width) - source - handle)});
    m_adjustingDocumentSplit = false;
    // Also a narrow split's half replaces the remembered width.
    m_sourcePaneWidth = position;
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
    if (splitView == m_documentSplit) {
        // A divider the user dragged is remembered; the shell's own arranging is not,
        // nor the first width the toolkit gives a view that is being shown.
        if (!m_adjustingDocumentSplit && !m_previewScroll->isHidden() && m_mainScroll->isVisible()
            && m_mainScroll->width() > rememberableWidth)
            m_sourcePaneWidth = m_mainScroll->width();
        return;
    }
    updateSidebarLayout(false);
    if (m_adjustingSidebar || m_distractionFree)
        return;
    if (isSidebarShown() && m_sidebarScroll->width() > rememberableWidth)
        m_sidebarWidth = m_sidebarScroll->width();
    if (m_directoryVisible && !m_directoryPanel->isHidden() && m_directoryPanel->width() > rememberableWidth)
        m_directoryWidth = m_directoryPanel->width();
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
