#pragma once

#include "platform/Color.h"

#include <QRectF>
#include <QSizeF>
#include <QWidget>

class QFrame;

namespace BorvaneMarkdown {

// The bar above the document with the pane buttons at its leading end, the
// Source/Preview switch in its middle and the minimap button at its trailing end,
// over a separator line along its bottom edge in the theme's separator colour, as
// the window's other dividers. It places the three by frames(), on every resize.
// Main thread only.
class ModeBarView final : public QWidget {
public:
    static constexpr double barHeight = 38;
    static constexpr double edgeMargin = 12;

    struct Frames {
        QRectF paneButtons;
        QRectF modeSwitch;
        QRectF minimapButton;
    };

    explicit ModeBarView(QWidget* parent = nullptr);

    // The three items, children of the bar; placed from their size hints.
    void setItems(QWidget* paneButtons, QWidget* modeSwitch, QWidget* minimapButton);
    QFrame* separator() const { return m_separator; }
    void setSeparatorColor(const Color& color);

    // Where the items go in a bar of that size, each centred vertically: the pane
    // buttons 12 points from the leading edge, the minimap button 12 from the
    // trailing edge, the switch centred on the bar unless that brings it closer than
    // 12 points to either neighbour (the pane buttons' side wins when both press).
    static Frames frames(QSizeF bar, QSizeF paneButtons, QSizeF modeSwitch, QSizeF minimapButton);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeItems();

    QWidget* m_paneButtons = nullptr; // children of this bar
    QWidget* m_modeSwitch = nullptr;
    QWidget* m_minimapButton = nullptr;
    QFrame* m_separator;
};

} // namespace BorvaneMarkdown
