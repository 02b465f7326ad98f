#pragma once

#include "rendering/ThemePalette.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace BorvaneMarkdown {

// One document tab as the tab bar shows it.
struct ReaderTab {
    QUuid id; // the document's id
    std::optional<QUrl> url; // its file; not used by the bar
    QString title; // shown in the pill
    bool isModified = false; // unsaved changes: the label starts with "• "

    friend bool operator==(const ReaderTab&, const ReaderTab&) = default;
};

// The strip of document tabs: one rounded pill per tab, the selected one filled,
// outlined and carrying a close cross, and a plus glyph after the last pill. It holds
// no document state: the shell sets the tabs and the selection and hears the user
// through onSelect, onClose and onNewTab. Main thread only.
//
// The pills are centred vertically, so their geometry reads the same with y growing
// up or down.
class TabBarView : public QWidget {
public:
    static constexpr double pillHeight = 26;
    static constexpr double horizontalPadding = 14;
    static constexpr double closeSize = 14;
    static constexpr double minPillWidth = 90;
    static constexpr double maxPillWidth = 220;

    struct PillRect {
        QUuid id;
        QRectF rect;
        friend bool operator==(const PillRect&, const PillRect&) = default;
    };
    // The pills, in tab order, and the plus glyph's rectangle.
    struct PillLayout {
        std::vector<PillRect> tabRects;
        QRectF newTabRect;
    };

    explicit TabBarView(QWidget* parent = nullptr);

    std::function<void(const QUuid& id)> onSelect; // a tab was chosen
    std::function<void(const QUuid& id)> onClose; // the selected tab's close cross was pressed
    std::function<void()> onNewTab; // the plus glyph was pressed

    const std::vector<ReaderTab>& tabs() const { return m_tabs; }
    // Each set redraws the bar; neither reports anything.
    void setTabs(std::vector<ReaderTab> tabs);
    const std::optional<QUuid>& selectedID() const { return m_selectedID; }
    void setSelectedID(std::optional<QUuid> id);

    // Stores the palette; the bar's background becomes toolbarBackground.
    void apply(const ThemePalette& palette);
    const ThemePalette& themePalette() const { return m_palette; }

    // onSelect (onClose) with the id of tab `index`; nothing outside 0..<count.
    void selectTab(qsizetype index);
    void closeTab(qsizetype index);

    std::optional<QUuid> hoverTabID() const { return m_hoverTabID; }
    std::optional<QUuid> trackingTabID() const { return m_trackingTabID; }
    // The pills of the last layout (every paint and press lays the bar out).
    const PillLayout& lastLayout() const { return m_layout; }

    // The text drawn in the pill: "• " and the title when modified, else the title.
    static QString label(const ReaderTab& tab);
    // The system font at 12 points, semibold when selected; it measures and draws labels.
    static QFont labelFont(bool selected);
    // A label that wide gives a pill 28 points wider, kept within 90...220, and 18
    // points more when selected.
    static double pillWidth(double labelWidth, bool selected);
    // The pills from x = 8 with 6 points between them, each as wide as its measured
    // label asks, centred in a bar `height` high; the 24-point plus rectangle 6
    // points after the last pill. Measures every label.
    static PillLayout pillLayout(
        const std::vector<ReaderTab>& tabs, const std::optional<QUuid>& selectedID, double height);
    // The 14-point close box of a selected pill, centred on its cross.
    static QRectF closeBox(const QRectF& pill);
    static QPointF closeGlyphCentre(const QRectF& pill) { return QPointF(pill.right() - 12, pill.center().y()); }
    // Where the label of a pill is drawn (and cut off), for a label `labelHeight`
    // high; a selected pill's label ends before its close box.
    static QRectF labelRect(const QRectF& pill, bool selected, double labelHeight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void layOut();
    const ReaderTab* tab(const QUuid& id) const;
    void report(const std::function<void(const QUuid&)>& callback, qsizetype index) const;

    std::vector<ReaderTab> m_tabs;
    std::optional<QUuid> m_selectedID;
    ThemePalette m_palette;
    std::optional<QUuid> m_trackingTabID;
    std::optional<QUuid> m_hoverTabID;
    PillLayout m_layout;
};

} // namespace BorvaneMarkdown
