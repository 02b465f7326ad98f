#include "shell/PaneLayout.h"

#include "views/DocumentDivider.h"

namespace BorvaneMarkdown {

namespace {

// Widths at or below this are a collapsed or hidden pane, never a choice.
constexpr double rememberableWidth = 1;
// A document split this narrow or narrower keeps the divider it has.
constexpr double narrowestPlacedDocumentSplit = 200;

void rememberIfChosen(double& remembered, double width)
{
    if (width > rememberableWidth)
        remembered = width;
}

} // namespace

void PaneLayout::mainSplitDragged(double directoryWidth, double outlineWidth)
{
    rememberIfChosen(m_directoryWidth, directoryWidth);
    rememberIfChosen(m_sidebarWidth, outlineWidth);
}

void PaneLayout::documentSplitDragged(double sourceWidth)
{
    rememberIfChosen(m_sourcePaneWidth, sourceWidth);
}

std::optional<double> PaneLayout::placeSourceDivider(double splitWidth)
{
    if (splitWidth <= narrowestPlacedDocumentSplit)
        return std::nullopt;
    // Also a narrow split's half replaces the remembered width.
    m_sourcePaneWidth = documentDividerPosition(splitWidth, m_sourcePaneWidth);
    return m_sourcePaneWidth;
}

} // namespace BorvaneMarkdown
