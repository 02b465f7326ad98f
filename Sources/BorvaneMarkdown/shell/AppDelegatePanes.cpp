#include "shell/AppDelegate.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/DocumentScrollView.h"
#include "shell/ReaderTextView.h"
#include "views/DirectoryPanel.h"
#include "views/SegmentedControl.h"

#include <QSplitter>
#include <QTimer>

namespace BorvaneMarkdown {

namespace {

constexpr double previewPaneOpenWidth = 340;

} // namespace

ReaderTextView* AppDelegate::activeTextView() const
{
    if ((m_splitVisible || m_previewPaneVisible) && !m_distractionFree)
        return m_sourceTextView;
    return m_mode == ReaderMode::preview ? m_textView : m_sourceTextView;
}

void AppDelegate::setMode(ReaderMode mode)
{
    m_mode = mode;
    m_tabSegment->setSelectedSegment(static_cast<int>(mode));
    applyPaneStates();
    updateFindTargets();
    activeTextView()->setFocus(Qt::OtherFocusReason);
    // After the layout pass: the map and the strip measure the laid-out text.
    QTimer::singleShot(0, this, [this] {
        rebuildSourceMap();
        updateMinimap();
    });
}

void AppDelegate::switchTab()
{
    switch (m_tabSegment->selectedSegment()) {
    case static_cast<int>(ReaderMode::source):
        setMode(ReaderMode::source);
        break;
    case static_cast<int>(ReaderMode::preview):
        setMode(ReaderMode::preview);
        break;
    default:
        break;
    }
}

void AppDelegate::togglePane(ReaderPane pane)
{
    switch (pane) {
    case ReaderPane::contents:
        toggleSidebar();
        return;
    case ReaderPane::directory:
        m_directoryVisible = !m_directoryVisible;
        SettingsStore::setValue(SettingsKeys::directoryPanelVisible, m_directoryVisible);
        break;
    case ReaderPane::split:
        m_splitVisible = !m_splitVisible;
        if (m_splitVisible)
            m_previewPaneVisible = false;
        SettingsStore::setValue(SettingsKeys::splitPaneVisible, m_splitVisible);
        SettingsStore::setValue(SettingsKeys::previewPaneVisible, m_previewPaneVisible);
        break;
    case ReaderPane::preview:
        m_previewPaneVisible = !m_previewPaneVisible;
        if (m_previewPaneVisible)
            m_splitVisible = false;
        SettingsStore::setValue(SettingsKeys::previewPaneVisible, m_previewPaneVisible);
        SettingsStore::setValue(SettingsKeys::splitPaneVisible, m_splitVisible);
        break;
    }
    applyPaneStates();
}

void AppDelegate::toggleSidebar()
{
    if (m_distractionFree) {
        // The outline stays hidden; the new state is what leaving the mode restores.
        m_sidebarCollapsedBeforeDistractionFree = !m_sidebarCollapsedBeforeDistractionFree;
        SettingsStore::setValue(SettingsKeys::sidebarCollapsed, m_sidebarCollapsedBeforeDistractionFree);
    } else {
        layOutMainSplitNow();
        const bool hide = isSidebarShown();
        setSidebarCollapsed(hide);
        SettingsStore::setValue(SettingsKeys::sidebarCollapsed, hide);
    }
    applyPaneStates();
}

void AppDelegate::setSidebarCollapsed(bool collapsed)
{
    // The outline comes back at the width the user last dragged it to.
    m_sidebarScroll->setVisible(!collapsed);
    m_splitView->refresh();
    positionSplitViewDividers();

    updateSidebarLayout(true);
    sizeTextViewForScrollView();
    QTimer::singleShot(0, this, [this] { updateMinimap(); });
}

void AppDelegate::applyPaneStates()
{
    // The split wins over the pane; distraction-free mode shows neither, and no
    // listing, whatever the flags say.
    if (m_splitVisible)
        m_previewPaneVisible = false;
    const bool showSplit = m_splitVisible && !m_distractionFree;
    const bool showPreviewPane = m_previewPaneVisible && !m_splitVisible && !m_distractionFree;
    const bool showDirectory = m_directoryVisible && !m_distractionFree;

    // The listing comes back at the width the user last dragged it to.
    m_directoryPanel->setVisible(showDirectory);
    m_splitView->refresh();
    positionSplitViewDividers();

    // The document's layout; the divider again once the toolkit has laid it out.
    layoutDocumentPanes(showSplit, showPreviewPane);
    if (showSplit)
        QTimer::singleShot(0, this, [this] { positionDocumentDivider(); });

    // Buttons and switch follow what is shown.
    m_paneControls->setPaneVisible(ReaderPane::directory, showDirectory);
    m_paneControls->setPaneVisible(ReaderPane::contents, isSidebarShown() && !m_distractionFree);
    m_paneControls->setPaneVisible(ReaderPane::split, showSplit);
    m_paneControls->setPaneVisible(ReaderPane::preview, showPreviewPane);
    m_tabSegment->setEnabled(!m_splitVisible && !m_previewPaneVisible && !m_distractionFree);

    sizeTextViewForScrollView();
    // The active view may be another one now, scrolled elsewhere.
    updateStatusPosition();
}

void AppDelegate::layoutDocumentPanes(bool showSplit, bool showPreview)
{
    if (showSplit) {
        m_mainScroll->setDocumentView(m_sourceTextView);
        m_previewScroll->setDocumentView(m_textView);
        m_previewScroll->show();
        m_previewPaneScroll->hide();
        m_previewPaneWidth.setConstant(0);
    } else if (showPreview) {
        m_mainScroll->setDocumentView(m_sourceTextView);
        m_previewScroll->setDocumentView(nullptr);
        m_previewScroll->hide();
        m_previewPaneScroll->setDocumentView(m_textView);
        m_previewPaneScroll->show();
        m_previewPaneWidth.setConstant(previewPaneOpenWidth);
    } else {
        m_mainScroll->setDocumentView(activeTextView());
        m_previewScroll->setDocumentView(nullptr);
        m_previewScroll->hide();
        m_previewPaneScroll->hide();
        m_previewPaneWidth.setConstant(0);
    }
    // The rail's new width gives the document split its width before the divider is
    // placed in it.
    layOutDocumentAreaNow();
    m_documentSplit->refresh();
    if (showSplit)
        positionDocumentDivider();
}

} // namespace BorvaneMarkdown
