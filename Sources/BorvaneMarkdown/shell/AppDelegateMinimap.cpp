#include "shell/AppDelegate.h"

#include "platform/DocumentGeometry.h"
#include "platform/Icons.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/DocumentPositions.h"
#include "shell/DocumentScrollView.h"
#include "shell/ReaderTextView.h"
#include "views/MinimapGrip.h"
#include "views/MinimapView.h"

#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown {

namespace {

// Width changes this small are the grip's rounding, not a resize.
constexpr double smallestWidthChange = 0.5;

} // namespace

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
    // A width that is no number changes nothing.
    if (std::isnan(clamped) || std::abs(clamped - m_minimapStripWidth) <= smallestWidthChange)
        return;
    m_minimapStripWidth = clamped;
    m_minimapGrip->setMinimapWidth(clamped);
    m_minimapWidth.setConstant(m_minimap->isHidden() ? 0 : clamped);
    SettingsStore::setValue(SettingsKeys::minimapStripWidth, clamped);
    // The strip's width comes out of the document area: the split takes its new width
    // now, then its divider is placed again in that width.
    layOutDocumentAreaNow();
    m_documentSplit->refresh();
    if (m_previewScroll->isVisible())
        positionDocumentDivider();
}

void AppDelegate::updateMinimap()
{
    if (m_minimap->isHidden())
        return;
    m_minimap->updateFrom(m_sourceTextView, m_palette);
    updateMinimapViewport();
}

void AppDelegate::updateMinimapViewport()
{
    if (m_minimap->isHidden())
        return;
    const MinimapLineRange lines = visibleSourceLineRange();
    m_minimap->setVisibleLines(lines.first, lines.last);
}

MinimapLineRange AppDelegate::visibleSourceLineRange() const
{
    // The strip's rows are measured in the source document's coordinates, inset
    // included, like a visible rectangle.
    QRectF visible = DocumentPositions::visibleRect(*m_sourceTextView);
    if (m_mode == ReaderMode::preview) {
        const QRectF preview = DocumentPositions::visibleRect(*m_textView);
        const double sourceTop = DocumentGeometry::textTop(*m_sourceTextView->document());
        const double previewTop = DocumentGeometry::textTop(*m_textView->document());
        const double top = DocumentPositions::sourceDocumentY(m_sourceMap, preview.top(), sourceTop, previewTop);
        const double bottom = DocumentPositions::sourceDocumentY(m_sourceMap, preview.bottom(), sourceTop, previewTop);
        visible = QRectF(preview.x(), top, preview.width(), std::max(bottom - top, 0.0));
    }
    return m_minimap->visibleLineRange(visible);
}

void AppDelegate::scrubMinimap(double fraction)
{
    const double f = std::isnan(fraction) ? 1.0 : std::clamp(fraction, 0.0, 1.0);
    // The fraction of the source document, in the coordinates the band is drawn in:
    // the top of the document is 0, the end of its laid-out height (inset included)
    // is 1.
    const double y = f * DocumentPositions::documentHeight(*m_sourceTextView);
    if (m_mode == ReaderMode::preview) {
        // The band marks the preview's visible part in this mode, so the preview
        // moves, wherever the layout shows it.
        const double sourceTop = DocumentGeometry::textTop(*m_sourceTextView->document());
        const double previewTop = DocumentGeometry::textTop(*m_textView->document());
        setScrollOffset(DocumentPositions::previewDocumentY(m_sourceMap, y, sourceTop, previewTop), m_textView);
    } else {
        setScrollOffset(y, m_sourceTextView);
    }
    QTimer::singleShot(0, this, [this] {
        updateMinimapViewport();
        updateStatusPosition();
    });
}

} // namespace BorvaneMarkdown
