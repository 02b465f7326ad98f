/*
 * Checks the window's widgets and their layout rules one at a time, without building the main
 * window. Each test function names its group with heading(), drives a widget through setters,
 * clicks or a sent mouse event, and then compares labels, frames or what the callbacks recorded;
 * the divider and grip tests call plain functions with numbers instead. The functions share only
 * the constant long heading and two small helpers, so none relies on another having run. Because
 * widgets are constructed, the application object must exist first.
 */
#include "selftest/ReaderPaneValueText.h"
#include "selftest/SelfTest.h"
#include "views/DocumentDivider.h"
#include "views/HeadingSidebar.h"
#include "views/MinimapGrip.h"
#include "views/PaneControls.h"
#include "views/StatusBarView.h"
#include "platform/Icons.h"
#include "views/TabBarView.h"
#include "views/ZoomControlBar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QToolButton>

#include <cmath>
#include <vector>

namespace BorvaneMarkdown::SelfTest {

namespace {

// One sample row; both fields go to rowHeight and to the cell, so the height is measured for the
// same heading that is laid out.
struct SidebarHeading {
    int level;
    QString title;
};

// The long heading holds a woman technologist with a medium skin tone: U+1F469
// U+1F3FD U+200D U+1F4BB, four code points joined by the zero-width joiner.
const QString longHeading = QStringLiteral(
    "A longer heading with Unicode caf\u00E9 \U0001F469\U0001F3FD\u200D\U0001F4BB and plenty of words to wrap");

// Clicks the pane's button when the group has one.
void press(const PaneControls& controls, ReaderPane pane)
{
    // A missing button is skipped, so the list of reported panes stays as it was, which is what
    // the preview check compares.
    if (QToolButton* button = controls.button(pane))
        button->click();
}

// Takes a null icon as an unknown name; how the icon looks is not judged.
bool symbolResolves(const QString& name)
{
    return !Icons::icon(name, Color::white(0)).isNull();
}

} // namespace

void testHeadingSidebar()
{
    heading(QStringLiteral("Heading sidebar layout"));
    // The comparison is strict, so the sample must need more height at 140 than at 340; a heading
    // short enough for one line at both widths would fail.
    check(QStringLiteral("long headings grow taller in a narrow sidebar"),
        HeadingSidebarLayout::rowHeight(longHeading, 6, 340) < HeadingSidebarLayout::rowHeight(longHeading, 6, 140));

    const std::vector<SidebarHeading> headings = {
        {1, QStringLiteral("Borvane Markdown")},
        {3, QStringLiteral("Headings and text styles")},
        {6, longHeading},
    };
    const ThemePalette palette;
    // Three widths by three headings give nine cells, each made afresh so that no layout carries
    // over.
    for (int width : {140, 220, 340}) {
        for (const SidebarHeading& sidebarHeading : headings) {
            const double height = HeadingSidebarLayout::rowHeight(sidebarHeading.title, sidebarHeading.level, width);
            HeadingSidebarCell cell;
            // Widget geometry takes whole numbers: a row height of 41.2 gives a cell of 42, where
            // cutting it to 41 could clip the last line.
            cell.setGeometry(0, 0, width, static_cast<int>(std::ceil(height)));
            cell.configure(sidebarHeading.title, sidebarHeading.level, palette);
            // Laid out twice, so the frames checked below are those of a repeated layout, which
            // must still fit.
            cell.updateLayout();
            cell.updateLayout();
            const HeadingTitleLabel* label = cell.titleLabel();
            const QRect frame = label->geometry();
            const QString prefix
                = QString::number(width) + QStringLiteral("pt level ") + QString::number(sidebarHeading.level);

            checkEqual(prefix + QStringLiteral(" keeps the complete heading"), label->text(), sidebarHeading.title);
            // The bottom is held to the measured height, not to the rounded cell: for 41.2 the
            // limit is 41.7, so the label may end at 41 at most. The sums use x + width because
            // QRect::right() is one less.
            check(prefix + QStringLiteral(" label stays inside its row"),
                frame.x() >= 0 && frame.x() + frame.width() <= width + 0.5 && frame.y() >= 0
                    && frame.y() + frame.height() <= height + 0.5);
            // Measures the text again at the width the label really got, with one point of slack
            // for rounding.
            const double needed = std::ceil(label->sizeForWidth(label->width()).height());
            check(prefix + QStringLiteral(" row fits all wrapped text"), needed <= label->height() + 1);
        }
    }
}

void testTabBar()
{
    heading(QStringLiteral("Tab bar"));
    TabBarView bar;
    bar.setGeometry(0, 0, 800, 34);
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    bar.setTabs({
        {first, QUrl::fromLocalFile(QStringLiteral("/tmp/One.md")), QStringLiteral("One.md"), false},
        {second, QUrl::fromLocalFile(QStringLiteral("/tmp/Two.md")), QStringLiteral("Two.md"), false},
    });
    bar.setSelectedID(first);
    checkEqual(QStringLiteral("tab bar holds two tabs"), static_cast<qsizetype>(bar.tabs().size()), qsizetype(2));
    checkEqual(QStringLiteral("selected tab is reported"), bar.selectedID(), std::optional<QUuid>(first));

    // These start empty, so a callback that does not run fails its check. The callbacks write to
    // them by reference.
    std::optional<QUuid> selected;
    std::optional<QUuid> closed;
    bool newTabRequested = false;
    bar.onSelect = [&selected](const QUuid& id) { selected = id; };
    bar.onClose = [&closed](const QUuid& id) { closed = id; };
    bar.onNewTab = [&newTabRequested] { newTabRequested = true; };

    // Positions count from 0: selecting 1 must report the second id and closing 0 the first. Using
    // a different tab for each makes a mixed-up id show.
    bar.selectTab(1);
    checkEqual(QStringLiteral("selecting a tab reports its id"), selected, std::optional<QUuid>(second));
    bar.closeTab(0);
    checkEqual(QStringLiteral("closing a tab reports its id"), closed, std::optional<QUuid>(first));
    // Through the bar's own press handling, at the middle of its plus glyph, so the
    // check fails when the glyph stops reporting.
    const QPointF plus = TabBarView::pillLayout(bar.tabs(), bar.selectedID(), bar.height()).newTabRect.center();
    // This local hides the helper press() for the rest of the function.
    QMouseEvent press(QEvent::MouseButtonPress, plus, bar.mapToGlobal(plus), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    // sendEvent delivers before it returns, so the flag can be read on the next line, and the
    // event may live on the stack.
    QCoreApplication::sendEvent(&bar, &press);
    check(QStringLiteral("new tab request fires"), newTabRequested);
}

void testStatusBar()
{
    heading(QStringLiteral("Status bar"));
    StatusBarView bar;
    bar.setGeometry(0, 0, 600, 24);

    // The order is words, characters, lines, reading minutes; four different numbers make a swap
    // show.
    bar.setStatistics(194, 1171, 57, 1);
    checkEqual(QStringLiteral("status bar word count"), bar.statsLabel()->text(),
        QStringLiteral("194 words \u00B7 1171 characters \u00B7 57 lines \u00B7 1 min read"));
    bar.setStatistics(10, 60, 4, 0);
    check(QStringLiteral("sub-minute reading time reads as '< 1 min'"),
        bar.statsLabel()->text().contains(QStringLiteral("< 1 min")));

    // Line, line count and a fraction of 1: 0.12 must read as 12%.
    bar.setPosition(7, 57, 0.12);
    check(QStringLiteral("status bar shows position"), bar.positionLabel()->text().contains(QStringLiteral("Ln 7/57")));
    check(QStringLiteral("status bar shows percent"), bar.positionLabel()->text().contains(QStringLiteral("12%")));

    // The bar is not shown in this test, so its layout is asked for directly before the frame is
    // read.
    bar.updateLayout();
    const QRect zoom = bar.zoomControl()->geometry();
    // 588 is the bar's width of 600 less a margin of 12.
    check(QStringLiteral("zoom control sits at the trailing edge of the bar"),
        std::abs(zoom.x() + zoom.width() - 588.0) < 0.5);
    check(QStringLiteral("zoom control has a width"), zoom.width() > 40);
}

void testPaneControls()
{
    heading(QStringLiteral("Pane controls"));
    PaneControls controls;
    controls.setGeometry(0, 0, 240, 30);
    // Not cleared between presses, so each check compares the whole history in order; a pane
    // reported twice would fail too.
    std::vector<ReaderPane> reported;
    controls.onToggle = [&reported](ReaderPane pane) { reported.push_back(pane); };
    const std::vector<ReaderPane> leading = {ReaderPane::directory, ReaderPane::contents, ReaderPane::split};

    press(controls, ReaderPane::directory);
    checkEqual(QStringLiteral("pressing the folder button reports the folder pane"), reported,
        std::vector<ReaderPane>{ReaderPane::directory});
    press(controls, ReaderPane::contents);
    press(controls, ReaderPane::split);
    checkEqual(QStringLiteral("each pane has its own button"), reported, leading);
    press(controls, ReaderPane::preview);
    checkEqual(QStringLiteral("the preview pane has no button in the leading group"), reported, leading);
    checkEqual(QStringLiteral("the leading group holds three panes"),
        std::vector<ReaderPane>(ReaderPanes::upperBarPanes.begin(), ReaderPanes::upperBarPanes.end()), leading);

    // A set drops duplicates, so two panes sharing a symbol would leave fewer than the four names
    // expected below.
    QSet<QString> names;
    bool allResolve = true;
    for (ReaderPane pane : ReaderPanes::allCases) {
        const QString name = PaneControls::symbolName(pane, false);
        names.insert(name);
        // Once a name fails, the flag stays false and later names are not looked up, though they
        // are still collected.
        if (allResolve)
            allResolve = symbolResolves(name);
    }
    checkEqual(QStringLiteral("each pane has its own symbol"), static_cast<qsizetype>(names.size()), qsizetype(4));
    check(QStringLiteral("every pane symbol resolves"), allResolve);

    for (const QString& symbol : {QStringLiteral("sidebar.right"), QStringLiteral("sidebar.squares.right")})
        check(QStringLiteral("the minimap symbol '") + symbol + QStringLiteral("' resolves"), symbolResolves(symbol));
}

void testDocumentDivider()
{
    heading(QStringLiteral("Document divider"));
    // A source width of 0 stands for no width set yet, which gives the middle: 900 / 2 = 450.
    checkEqual(QStringLiteral("the divider starts in the middle of the area"), documentDividerPosition(900, 0), 450.0);
    checkEqual(QStringLiteral("the divider keeps the source pane's width"), documentDividerPosition(900, 300), 300.0);

    // Each of these areas can hold two panes of 160 points; 159.5 allows half a point for
    // rounding.
    for (double width : {400.0, 700.0, 1000.0, 2400.0}) {
        const double position = documentDividerPosition(width, 0);
        const QString area = QString::number(width, 'f', 0) + QStringLiteral(" point area");
        check(QStringLiteral("the source pane has room in a ") + area, position >= 159.5);
        check(QStringLiteral("the preview pane has room in a ") + area, width - position >= 159.5);
    }

    // Two panes of 160 need 320 points, so 300 cannot hold both and the middle, 150, is used, also
    // when a width of 250 is asked for below.
    checkEqual(QStringLiteral("a narrow area puts the divider in the middle"), documentDividerPosition(300, 0), 150.0);
    // A source width of 850 would leave the preview 50 points; the divider stops at 900 - 160 =
    // 740.
    checkEqual(
        QStringLiteral("the divider is pinned at the end without a preview"), documentDividerPosition(900, 850), 740.0);
    // The same limit at the other end: 100 is raised to 160.
    checkEqual(QStringLiteral("the divider leaves room for both panes"), documentDividerPosition(900, 100), 160.0);
    checkEqual(
        QStringLiteral("a narrow area gives the divider no room to move"), documentDividerPosition(300, 250), 150.0);
}

void testMinimapGrip()
{
    heading(QStringLiteral("Minimap grip"));
    checkEqual(QStringLiteral("a normal width is kept"), MinimapGrip::clampedWidth(120), 120.0);
    checkEqual(QStringLiteral("a thin strip is widened to the minimum"), MinimapGrip::clampedWidth(10),
        MinimapGrip::minimumWidth);
    checkEqual(QStringLiteral("a wide strip is narrowed to the maximum"), MinimapGrip::clampedWidth(900),
        MinimapGrip::maximumWidth);
    // 110 is written out, so a changed default fails here; AppDelegate starts its strip width at
    // the same number.
    checkEqual(QStringLiteral("the default width is inside the limits"),
        MinimapGrip::clampedWidth(MinimapGrip::defaultWidth), 110.0);

    // A strip of the default width at the trailing side of a 700-point document area.
    const QRectF area(0, 0, 700, 500);
    // QRectF::right() is x + width, unlike QRect's, so the edge lies at 700 - 110 = 590.
    const double stripLeadingEdge = area.right() - MinimapGrip::defaultWidth;
    const QRectF grip = MinimapGrip::placement(stripLeadingEdge, area);
    // The grip must reach past 590 on both sides and span the area's full height of 500.
    check(QStringLiteral("the grip covers the edge of the strip"),
        grip.left() < stripLeadingEdge && grip.right() > stripLeadingEdge && grip.top() == area.top()
            && grip.height() == area.height());
}

void testZoomControl()
{
    heading(QStringLiteral("Zoom control"));
    ZoomControlBar control;
    control.setGeometry(0, 0, 140, 24);
    // 15 is the size that counts as 100%, the same as AppDelegate::defaultFontSize. The other two
    // are the shell's largest and smallest zoom sizes: 30 / 15 gives 200% and 9 / 15 gives 60%.
    control.setFontSize(15);
    checkEqual(QStringLiteral("zoom control shows the reading size"), control.label()->text(), QStringLiteral("100%"));
    control.setFontSize(30);
    checkEqual(QStringLiteral("zoom control scales the reading size"), control.label()->text(), QStringLiteral("200%"));
    control.setFontSize(9);
    checkEqual(QStringLiteral("zoom control scales down"), control.label()->text(), QStringLiteral("60%"));
}

} // namespace BorvaneMarkdown::SelfTest
