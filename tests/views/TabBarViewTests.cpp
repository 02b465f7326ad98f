/*
 * Checks the tab bar in two layers: the static geometry functions, and the mouse and index
 * handling that turns input into callbacks. The geometry tests fix pill widths, gaps and the label
 * and close areas. The mouse tests then use the same functions to find where to press. The bar
 * only reports a wish to select, close or add a tab; the owner, played here by the test, answers
 * through setTabs and setSelectedID. Much of the mouse behaviour therefore depends on whether the
 * owner has already changed the state between a press and its release.
 */
#include "ComponentTestSupport.h"

#include "views/TabBarView.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ComponentTestSupport;

namespace {

// Each call creates a new id, so two tabs with the same title are still different; tests must keep
// the returned value to compare ids later.
ReaderTab tab(const QString& title, bool modified = false)
{
    return ReaderTab{QUuid::createUuid(), std::nullopt, title, modified};
}

// The font depends on the selection, so the flag must match the one given to the function under
// test or the widths will differ.
double labelWidth(const QString& text, bool selected)
{
    return QFontMetricsF(TabBarView::labelFont(selected)).horizontalAdvance(text);
}

// Records every callback of a bar.
struct Reports {
    std::vector<QUuid> selected;
    std::vector<QUuid> closed;
    int newTabs = 0;

    // The callbacks capture this object's address, so it must stay in place for as long as the bar
    // can call them. Attaching replaces whatever callbacks the bar had.
    void attach(TabBarView& bar)
    {
        bar.onSelect = [this](const QUuid& id) { selected.push_back(id); };
        bar.onClose = [this](const QUuid& id) { closed.push_back(id); };
        bar.onNewTab = [this] { ++newTabs; };
    }
    bool none() const { return selected.empty() && closed.empty() && newTabs == 0; }
};

TEST(TabBarGeometry, PillWidthsFollowTheirLabels)
{
    // Width is label + 28, held between 90 and 220, and a selected pill gets 18 more after that.
    // So 62 gives exactly 90, 100 gives 128 or 146 selected, and 300 gives 220 or 238 selected:
    // the selected width may pass the cap.
    const std::vector<std::tuple<double, bool, double>> cases = {
        {40, false, 90},
        {40, true, 108},
        {62, false, 90},
        {100, false, 128},
        {100, true, 146},
        {192, false, 220},
        {300, false, 220},
        {300, true, 238},
    };
    for (const auto& [label, selected, width] : cases)
        EXPECT_EQ(TabBarView::pillWidth(label, selected), width) << label << (selected ? " selected" : "");
}

TEST(TabBarGeometry, PillsStartAtEightWithSixPointGapsAndThePlusAfterThem)
{
    const std::vector<ReaderTab> tabs = {tab(QStringLiteral("One.md")), tab(QStringLiteral("Two.md"))};
    ASSERT_LT(labelWidth(QStringLiteral("One.md"), false) + 28, 90); // short titles: minimum pills
    const TabBarView::PillLayout layout = TabBarView::pillLayout(tabs, std::nullopt, 30);
    ASSERT_EQ(layout.tabRects.size(), 2u);
    // The first pill starts at 8 and each next one 6 after the previous: 8 + 90 + 6 = 104, then
    // 104 + 90 + 6 = 200 for the plus. Pills are 26 high and centred, so y is (30 - 26) / 2 = 2
    // here and 4 in a bar 34 high.
    EXPECT_EQ(layout.tabRects[0], (TabBarView::PillRect{tabs[0].id, QRectF(8, 2, 90, 26)}));
    EXPECT_EQ(layout.tabRects[1], (TabBarView::PillRect{tabs[1].id, QRectF(104, 2, 90, 26)}));
    EXPECT_EQ(layout.newTabRect, QRectF(200, 2, 24, 26));

    // Selecting the first widens it by 18, semibold, and pushes the rest along.
    const TabBarView::PillLayout selected = TabBarView::pillLayout(tabs, tabs[0].id, 34);
    EXPECT_EQ(selected.tabRects[0].rect, QRectF(8, 4, 108, 26));
    EXPECT_EQ(selected.tabRects[1].rect.x(), 122.0);

    // Without tabs the plus takes the place of the first pill.
    const TabBarView::PillLayout empty = TabBarView::pillLayout({}, std::nullopt, 34);
    EXPECT_TRUE(empty.tabRects.empty());
    EXPECT_EQ(empty.newTabRect, QRectF(8, 4, 24, 26));
}

TEST(TabBarGeometry, ALongTitleIsMeasuredAndCapped)
{
    const QString title = QStringLiteral("Chapter nine: the very long and winding title of this document.md");
    const std::vector<ReaderTab> tabs = {tab(title), tab(QStringLiteral("Mid length title.md"))};
    const TabBarView::PillLayout layout = TabBarView::pillLayout(tabs, std::nullopt, 34);
    EXPECT_EQ(layout.tabRects[0].rect.width(), 220.0);
    // The text width depends on the fonts of the machine, so the expected value is measured
    // instead of written down.
    EXPECT_DOUBLE_EQ(layout.tabRects[1].rect.width(),
        TabBarView::pillWidth(labelWidth(QStringLiteral("Mid length title.md"), false), false));
}

TEST(TabBarGeometry, AModifiedTabIsMeasuredWithItsBullet)
{
    // A title just long enough that the bullet decides the width.
    const ReaderTab plain = tab(QStringLiteral("Meeting notes, draft.md"));
    // The copy keeps the id and title, so the modified flag is the only difference between the two
    // pills.
    ReaderTab modified = plain;
    modified.isModified = true;
    EXPECT_EQ(TabBarView::label(plain), plain.title);
    EXPECT_EQ(TabBarView::label(modified), QStringLiteral("\u2022 ") + plain.title);

    for (bool selected : {false, true}) {
        // Lays out one tab alone, selected or not, and returns its rectangle.
        const auto pill = [selected](const ReaderTab& shown) {
            return TabBarView::pillLayout({shown}, selected ? std::optional<QUuid>(shown.id) : std::nullopt, 34)
                .tabRects[0]
                .rect;
        };
        const QRectF modifiedPill = pill(modified);
        EXPECT_DOUBLE_EQ(
            modifiedPill.width(), TabBarView::pillWidth(labelWidth(TabBarView::label(modified), selected), selected));
        EXPECT_GT(modifiedPill.width(), pill(plain).width());
        // The whole label fits its drawing rectangle.
        const QRectF area = TabBarView::labelRect(modifiedPill, selected, 14);
        // The small allowance absorbs rounding from adding and subtracting the paddings.
        EXPECT_GE(area.width() + 0.01, labelWidth(TabBarView::label(modified), selected));
    }
}

TEST(TabBarGeometry, TheSelectedLabelEndsBeforeTheCloseBox)
{
    // The pill's right edge is 8 + 146 = 154 and its middle is at y 17. The cross sits 12 in from
    // the edge, at 142, and the box is a 14 point square around it, from 135 to 149.
    const QRectF pill(8, 4, 146, 26);
    const QRectF box = TabBarView::closeBox(pill);
    EXPECT_EQ(box, QRectF(154 - 12 - 7, 17 - 7, 14, 14));
    EXPECT_EQ(TabBarView::closeGlyphCentre(pill), QPointF(142, 17));

    const QRectF selected = TabBarView::labelRect(pill, true, 14);
    EXPECT_EQ(selected.x(), 21.0);
    EXPECT_LE(selected.right(), box.left());
    EXPECT_EQ(selected.y(), 10.0);
    EXPECT_EQ(selected.height(), 14.0);
    // An unselected label loses 9 on the left and 10 on the right, 19 of the 28 points of padding,
    // so the text still fits. The selected label starts further in, at 13, and must stop by 135.
    const QRectF unselected = TabBarView::labelRect(pill, false, 14);
    EXPECT_EQ(unselected, QRectF(17, 10, 146 - 9 - 10, 14));
    // A pill's label fits an unclamped label whether or not it is selected.
    for (bool isSelected : {false, true}) {
        const double width = TabBarView::pillWidth(100, isSelected);
        EXPECT_GE(TabBarView::labelRect(QRectF(0, 0, width, 26), isSelected, 14).width(), 100.0);
    }
}

TEST(TabBarCallbacks, SelectAndCloseByIndexOnlyInsideTheTabs)
{
    TabBarView bar;
    const std::vector<ReaderTab> tabs = {tab(QStringLiteral("One.md")), tab(QStringLiteral("Two.md"))};
    bar.setTabs(tabs);
    Reports reports;
    reports.attach(bar);
    // Valid indexes are 0 and 1; one below and one past the end must be ignored, not clamped to
    // the nearest tab.
    bar.selectTab(-1);
    bar.selectTab(2);
    bar.closeTab(-1);
    bar.closeTab(2);
    EXPECT_TRUE(reports.none());
    bar.selectTab(1);
    bar.closeTab(0);
    EXPECT_EQ(reports.selected, std::vector<QUuid>{tabs[1].id});
    EXPECT_EQ(reports.closed, std::vector<QUuid>{tabs[0].id});

    // Setting the state reports nothing; unset callbacks are harmless.
    Reports quiet;
    // This takes the bar's callbacks away from the first recorder, so anything the setters report
    // would land in the empty one.
    quiet.attach(bar);
    bar.setTabs(tabs);
    bar.setSelectedID(tabs[1].id);
    bar.apply(ThemePalette());
    EXPECT_TRUE(quiet.none());
    bar.onSelect = nullptr;
    bar.onClose = nullptr;
    bar.selectTab(0);
    bar.closeTab(0);
}

class TabBarMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout in the last line must use the same tabs, selection and height as the bar, or
        // the presses would miss their pills. It is a snapshot: pill() keeps returning these
        // positions after a test changes the bar.
        bar.resize(800, 34);
        tabs = {tab(QStringLiteral("One.md")), tab(QStringLiteral("Two.md")), tab(QStringLiteral("Three.md"))};
        bar.setTabs(tabs);
        bar.setSelectedID(tabs[0].id);
        reports.attach(bar);
        layout = TabBarView::pillLayout(tabs, tabs[0].id, 34);
    }
    QRectF pill(std::size_t index) const { return layout.tabRects[index].rect; }

    TabBarView bar;
    std::vector<ReaderTab> tabs;
    Reports reports;
    TabBarView::PillLayout layout;
};

TEST_F(TabBarMouse, PressOnAnUnselectedPillSelectsItAtOnce)
{
    press(&bar, pill(1).center());
    EXPECT_EQ(reports.selected, std::vector<QUuid>{tabs[1].id});
    // The bar remembers the pressed tab until the release, which decides whether to ask a second
    // time.
    EXPECT_EQ(bar.trackingTabID(), std::optional<QUuid>(tabs[1].id));
    // The shell did not select it: the release inside the pill asks again.
    release(&bar, pill(1).center());
    EXPECT_EQ(reports.selected, (std::vector<QUuid>{tabs[1].id, tabs[1].id}));
    EXPECT_FALSE(bar.trackingTabID().has_value());
}

TEST_F(TabBarMouse, ReleaseAfterTheShellSelectedOrOutsideThePillReportsNothingMore)
{
    bar.onSelect = [this](const QUuid& id) {
        reports.selected.push_back(id);
        bar.setSelectedID(id);
    };
    press(&bar, pill(2).center());
    release(&bar, pill(2).center());
    EXPECT_EQ(reports.selected, std::vector<QUuid>{tabs[2].id});

    bar.onSelect = [this](const QUuid& id) { reports.selected.push_back(id); };
    // Tab 2 is selected now and tab 0 is not, so the real pills have moved, while pill() gives the
    // old places. With minimum widths the second pill is now at 104 to 194, and the old centre,
    // 167, still hits it.
    press(&bar, pill(1).center());
    release(&bar, QPointF(790, 17));
    EXPECT_EQ(reports.selected, (std::vector<QUuid>{tabs[2].id, tabs[1].id}));
}

TEST_F(TabBarMouse, TheSelectedPillClosesOnlyInsideItsCloseBox)
{
    const QRectF box = TabBarView::closeBox(pill(0));
    // The box reaches 7 points from its centre, so an offset of 6 each way is just inside. Closing
    // happens on the press, without waiting for the release.
    press(&bar, box.center() + QPointF(6, 6));
    EXPECT_EQ(reports.closed, std::vector<QUuid>{tabs[0].id});
    EXPECT_TRUE(reports.selected.empty());
    release(&bar, box.center());

    // Elsewhere on the selected pill a press still reports a selection. The single entry also
    // shows that the release after closing added none.
    press(&bar, QPointF(pill(0).left() + 20, pill(0).center().y()));
    EXPECT_EQ(reports.selected, std::vector<QUuid>{tabs[0].id});
    EXPECT_EQ(reports.closed.size(), 1u);
}

TEST_F(TabBarMouse, AReleaseAfterClosingNeverReportsTheClosedTab)
{
    // The shell closes the tab at once and selects its neighbour; the release falls on
    // the closed pill's old place.
    bar.onClose = [this](const QUuid& id) {
        reports.closed.push_back(id);
        // The first tab is the one whose cross is pressed. The bar receives its new tabs while it
        // is still handling that press.
        tabs.erase(tabs.begin());
        bar.setTabs(tabs);
        bar.setSelectedID(tabs[0].id);
    };
    const QPointF cross = TabBarView::closeGlyphCentre(pill(0));
    press(&bar, cross);
    // With minimum widths the neighbour, now first and selected, has its cross at this very point.
    // The release must not close it as well.
    release(&bar, cross);
    EXPECT_EQ(reports.closed.size(), 1u);
    EXPECT_TRUE(reports.selected.empty());

    // Even when a tab vanishes between a selecting press and its release.
    const QPointF second = pill(1).center();
    press(&bar, second); // the layout of this press still holds the tabs it saw
    tabs.clear();
    bar.setTabs(tabs);
    bar.setSelectedID(std::nullopt);
    // Counted after the press, which may report a selection itself, so only the release is judged.
    const std::size_t before = reports.selected.size();
    release(&bar, second);
    EXPECT_EQ(reports.selected.size(), before);
}

TEST_F(TabBarMouse, ThePlusGlyphAnswersWithinFourPointsAroundIt)
{
    const QRectF plus = layout.newTabRect;
    // Half a point inside the 4 point margin on both axes at once. Both presses count although no
    // release follows, so the plus reacts to the press.
    press(&bar, QPointF(plus.right() + 3.5, plus.top() - 3.5));
    press(&bar, plus.center());
    EXPECT_EQ(reports.newTabs, 2);
    press(&bar, QPointF(plus.right() + 6, plus.center().y()));
    press(&bar, QPointF(5, 17)); // before the first pill
    // The gap between pills is 6 wide, so 3 past the edge touches neither neighbour.
    press(&bar, QPointF(pill(0).right() + 3, 17)); // between pills
    EXPECT_EQ(reports.newTabs, 2);
    EXPECT_TRUE(reports.selected.empty());
    EXPECT_TRUE(reports.closed.empty());
    sendMouse(&bar, QEvent::MouseButtonPress, pill(1).center(), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(reports.selected.empty());
}

TEST(TabBarNewTab, ThePlusGlyphWorksWithoutTabs)
{
    TabBarView bar;
    bar.resize(400, 34);
    int newTabs = 0;
    bar.onNewTab = [&newTabs] { ++newTabs; };
    // With no tabs the plus starts at (8, 4); 3 points outside both edges is still within its
    // margin.
    press(&bar, QPointF(8 - 3, 4 - 3));
    EXPECT_EQ(newTabs, 1);
    bar.onNewTab = nullptr;
    press(&bar, QPointF(20, 17)); // no callback: harmless
}

TEST_F(TabBarMouse, HoverFollowsThePointerOverPills)
{
    bar.grab(); // a paint lays the bar out
    sendMouse(&bar, QEvent::MouseMove, pill(2).center(), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(bar.hoverTabID(), std::optional<QUuid>(tabs[2].id));
    // Past the last pill, in the gap before the plus, hovering clears instead of keeping the last
    // pill.
    sendMouse(&bar, QEvent::MouseMove, QPointF(pill(2).right() + 3, 17), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(bar.hoverTabID().has_value());
    sendMouse(&bar, QEvent::MouseMove, pill(1).center(), Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    // Leaving must clear the hover by itself, because no further move arrives once the pointer is
    // outside.
    QCoreApplication::sendEvent(&bar, &leave);
    EXPECT_FALSE(bar.hoverTabID().has_value());
    EXPECT_TRUE(reports.none());
}

} // namespace
