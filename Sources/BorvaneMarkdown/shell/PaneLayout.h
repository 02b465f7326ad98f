#pragma once

#include <optional>

namespace BorvaneMarkdown {

// The pane widths the window remembers: the folder listing's, the outline's and the
// source side of the split. Only the user chooses them, by dragging a divider; the
// shell's own arranging (showing and hiding panes, switching modes, the toolkit's
// re-spreading of a split that changes size) reads them and never writes them, so a
// round trip through any layout puts every divider back where it was. The one
// exception is the split's divider placed by the rule, whose clamped position
// replaces the remembered width. A width of 1 point or less is a hidden or
// collapsed pane, never a choice. Not persisted.
class PaneLayout {
public:
    static constexpr double defaultDirectoryWidth = 200;
    static constexpr double defaultSidebarWidth = 220;

    double directoryWidth() const { return m_directoryWidth; }
    double sidebarWidth() const { return m_sidebarWidth; }
    // 0 until the split's divider is first placed or dragged.
    double sourcePaneWidth() const { return m_sourcePaneWidth; }

    // The user dragged a divider of the main split: the folder listing's and the
    // outline's widths after the drag (0 for one that is hidden or collapsed).
    void mainSplitDragged(double directoryWidth, double outlineWidth);
    // The user dragged the source/preview divider: the source side's width after it.
    void documentSplitDragged(double sourceWidth);
    // Where the shell puts the source/preview divider in a document split `splitWidth`
    // wide (documentDividerPosition()), which becomes the remembered width; none for
    // a split of 200 points or less, which keeps the divider it has.
    [[nodiscard]] std::optional<double> placeSourceDivider(double splitWidth);

private:
    double m_directoryWidth = defaultDirectoryWidth;
    double m_sidebarWidth = defaultSidebarWidth;
    double m_sourcePaneWidth = 0;
};

} // namespace BorvaneMarkdown
