#pragma once

#include "platform/AttributedString.h"
#include "rendering/ThemePalette.h"
#include "views/HeadingTitleLabel.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace BorvaneMarkdown {

// One row of the heading outline: a heading's title indented by its level (limited
// to 1...6: 10 + 12 x (level - 1) points), 10 points short of the trailing edge and
// 6 points inside the top and bottom, wrapped over as many lines as it needs. The
// row height and the cell lay the title out with the same layout, font and width.
namespace HeadingSidebarLayout {

// The reuse identifier of outline cells.
inline const QString cellIdentifier = QStringLiteral("headingCell");

// A new, empty wrapping title label, for the cell.
HeadingTitleLabel* makeTitleLabel(QWidget* parent = nullptr);
// The title in the system font at 12 points (medium below level 3, regular from
// level 3 on; levels are not limited for this), 2 points between lines, no colour.
AttributedString attributedTitle(const QString& title, int level);
// The level limited to 1...6.
int clampedLevel(int level);
// Where the title starts from the row's leading edge: 10 + 12 x (level - 1).
double titleIndent(int level);
// The height of a row of that column width: the title measured at the width the cell
// gives it (at least 24 points), rounded up, plus 12; at least 30. Measures afresh,
// the way the cell's label lays the title out, without making a widget.
double rowHeight(const QString& title, int level, double columnWidth);

} // namespace HeadingSidebarLayout

// The outline's cell view. The shell fills it with configure() and marks a selected
// row in a focused outline with setEmphasized(). Main thread only.
class HeadingSidebarCell : public QWidget {
public:
    explicit HeadingSidebarCell(QWidget* parent = nullptr);

    // Shows the title at its level; the title also becomes the tooltip (escaped, so it
    // shows as written, never as markup), and the text colour when not emphasized is
    // the palette's text at alpha 0.92.
    void configure(const QString& title, int level, const ThemePalette& palette);
    // A selected row in a focused outline: the title takes the selected text colour.
    void setEmphasized(bool emphasized);
    bool isEmphasized() const { return m_emphasized; }

    // Places the title label for the current size and level. Runs on every resize;
    // callable on a cell that was never shown.
    void updateLayout();

    HeadingTitleLabel* titleLabel() const { return m_titleLabel; }
    int headingLevel() const { return m_headingLevel; }
    QColor normalTextColor() const { return m_normalTextColor; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTextColor();

    HeadingTitleLabel* m_titleLabel = nullptr; // owned by this
    int m_headingLevel = 1;
    QColor m_normalTextColor;
    bool m_emphasized = false;
};

} // namespace BorvaneMarkdown
