#include "shell/AppDelegate.h"

#include "platform/Icons.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/ReaderTextView.h"
#include "views/MinimapGrip.h"
#include "views/MinimapView.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

void AppDelegate::setMinimapVisible(bool visible)
{
    m_minimapVisible = visible;
    SettingsStore::setValue(SettingsKeys::minimapVisible, visible);
    setMinimapOpen(visible && !m_distractionFree);
    showMinimapButtonState();
    QTimer::singleShot(0, this, [this] { updateMinimap(); });
}

void AppDelegate::showMinimapButtonState()
{
    m_minimapButton->setChecked(m_minimapVisible);
    const Color tint = m_minimapVisible ? m_palette.text : m_palette.text.withAlpha(0.55);
    m_minimapButton->setIcon(Icons::icon(
        m_minimapVisible ? QStringLiteral("sidebar.squares.right") : QStringLiteral("sidebar.right"), tint));
}

void AppDelegate::setMinimapOpen(bool open)
{
    m_minimap->setVisible(open);
    m_minimapGrip->setVisible(open);
    m_minimapWidth.setConstant(open ? m_minimapStripWidth : 0);
    m_minimapGrip->setMinimapWidth(m_minimapStripWidth);
}

void AppDelegate::setMinimapWidth(double width)
{
    const double clamped = MinimapGrip::clampedWidth(width);
    if (std::isnan(clamped) || std::abs(clamped - m_minimapStripWidth) <= 0.5)
        return;
    m_minimapStripWidth = clamped;
    m_minimapGrip->setMinimapWidth(clamped);
    m_minimapWidth.setConstant(m_minimap->isHidden() ? 0 : clamped);
    SettingsStore::setValue(SettingsKeys::minimapStripWidth, clamped);
}

void AppDelegate::updateMinimap()
{
    if (m_minimap->isHidden())
        return;
    m_minimap->updateFrom(m_sourceTextView, m_palette);
}

void AppDelegate::scrubMinimap(double fraction)
{
    const double f = std::isnan(fraction) ? 1.0 : std::clamp(fraction, 0.0, 1.0);
    const double height = m_sourceTextView->document()->documentLayout()->documentSize().height();
    const double y = m_mode == ReaderMode::preview ? m_sourceMap.previewY(f * height) : f * height;
    setScrollOffset(y, activeTextView());
    QTimer::singleShot(0, this, [this] { updateStatusPosition(); });
}

} // namespace BorvaneMarkdown
