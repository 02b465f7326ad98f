#include "shell/AppDelegate.h"

#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/DocumentScrollView.h"
#include "shell/ReaderTextView.h"
#include "views/DirectoryPanel.h"
#include "views/SegmentedControl.h"

#include <QPointer>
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
    QTimer::singleShot(0, this, [this] {
        rebuildSourceMap();
        updateMinimap();
    });
}

void AppDelegate::switchTab()
{
    setMode(m_tabSegment->selectedSegment() == 0 ? ReaderMode::source : ReaderMode::preview);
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
        const bool hide = !m_sidebarScroll->isHidden();
        setSidebarCollapsed(hide);
        SettingsStore::setValue(SettingsKeys::sidebarCollapsed, hide);
    }
    applyPaneStates();
}

void AppDelegate::setSidebarCollapsed(bool collapsed)
{
    m_sidebarScroll->setVisible(!collapsed);
}

void AppDelegate::applyPaneStates()
{
    if (m_splitVisible)
        m_previewPaneVisible = false;
    const bool showSplit = m_splitVisible && !m_distractionFree;
    const bool showPreviewPane = m_previewPaneVisible && !m_splitVisible && !m_distractionFree;
    const bool showDirectory = m_directoryVisible && !m_distractionFree;

    m_directoryPanel->setVisible(showDirectory);
    layoutDocumentPanes(showSplit, showPreviewPane);

    m_paneControls->setPaneVisible(ReaderPane::directory, showDirectory);
    m_paneControls->setPaneVisible(ReaderPane::contents, !m_sidebarScroll->isHidden() && !m_distractionFree);
    m_paneControls->setPaneVisible(ReaderPane::split, showSplit);
    m_tabSegment->setEnabled(!m_splitVisible && !m_previewPaneVisible && !m_distractionFree);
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
}

} // namespace BorvaneMarkdown
