#include "shell/AppDelegate.h"

#include <algorithm>

namespace BorvaneMarkdown {

void AppDelegate::closeSession(const QUuid& id)
{
    const auto found
        = std::find_if(m_sessions.begin(), m_sessions.end(), [&](const DocumentSession& s) { return s.id == id; });
    if (found == m_sessions.end())
        return;
    // Until documents can be saved, closing one would throw its edits away.
    if (found->hasUnsavedChanges)
        return;
    const auto index = static_cast<std::size_t>(found - m_sessions.begin());
    const bool wasSelected = m_selectedSessionID == id;
    m_sessions.erase(found);
    if (wasSelected) {
        if (m_sessions.empty()) {
            m_selectedSessionID.reset();
        } else {
            const QUuid next = m_sessions[std::min(index, m_sessions.size() - 1)].id;
            m_selectedSessionID = next;
            selectSession(next);
        }
    }
    refreshTabBar();
    render();
}

} // namespace BorvaneMarkdown
