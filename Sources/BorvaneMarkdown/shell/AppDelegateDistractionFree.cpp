#include "shell/AppDelegate.h"

#include "shell/ModeBarView.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QTimer>

namespace BorvaneMarkdown {

void AppDelegate::toggleDistractionFree()
{
    // The outline goes with the mode and comes back as it was (or as it was
    // toggled meanwhile).
    bool hideOutline = true;
    if (!m_distractionFree) {
        m_sidebarCollapsedBeforeDistractionFree = !isSidebarShown();
        m_distractionFree = true;
    } else {
        m_distractionFree = false;
        hideOutline = m_sidebarCollapsedBeforeDistractionFree;
    }
    setSidebarCollapsed(hideOutline);

    // No bars and no minimap strip. The bars sit in the window's and the
    // column's layouts, which close up around hidden ones: the main split then
    // reaches the window's top and the document area fills the column.
    const bool barsShown = !m_distractionFree;
    m_modeBar->setVisible(barsShown);
    m_tabBar->setVisible(barsShown);
    m_statusBar->setVisible(barsShown);
    setMinimapOpen(m_minimapVisible && !m_distractionFree);

    // Hides the listing, the split and the pane without touching their flags.
    applyPaneStates();
    QTimer::singleShot(0, this, [this] { updateMinimap(); });
}

} // namespace BorvaneMarkdown
