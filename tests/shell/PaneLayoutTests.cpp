#include "PaneFixtures.h"

#include "platform/SettingsKeys.h"
#include "shell/DocumentScrollView.h"
#include "shell/ReaderTextView.h"
#include "views/DirectoryPanel.h"
#include "views/DocumentDivider.h"

#include <QTableWidget>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::PaneFixtures;

namespace {

struct WidthsCase {
    const char* name;
    double splitWidth;
    bool directoryShown;
    double directoryWidth;
    bool outlineShown;
    double sidebarWidth;
    AppDelegate::SidebarWidths expected;
};

// A window with a document, the outline hidden and no minimap strip, so that the
// document split is as wide as the window.
std::unique_ptr<AppDelegate> documentOnlyWindow(int width)
{
    auto delegate = launched();
    settle();
    delegate->toggleSidebar();
    delegate->setMinimapVisible(false);
    resizeWindow(*delegate, width);
    return delegate;
}

// A window `width` wide showing the folder listing and the outline.
std::unique_ptr<AppDelegate> listingWindow(int width)
{
    auto delegate = launched();
    resizeWindow(*delegate, width);
    delegate->toggleDirectoryPanel();
    settle();
    return delegate;
}

int sourceSide(const AppDelegate& delegate)
{
    return delegate.documentSplit()->sizes().value(0);
}

} // namespace

TEST(PaneLayout, SidebarWidthsFollowTheRules)
{
    const WidthsCase cases[] = {
        {"listing at 1000", 1000, true, 200, false, 220, {200, 0}},
        {"listing at 500: 40 left is raised to 160", 500, true, 200, false, 220, {160, 0}},
        {"a narrow remembered listing is raised to 160", 1000, true, 100, false, 220, {160, 0}},
        {"a wide remembered listing leaves 460", 1000, true, 700, false, 220, {540, 0}},
        {"listing and outline at 1000", 1000, true, 200, true, 220, {200, 220}},
        {"listing and outline at 600", 600, true, 200, true, 220, {160, 140}},
        {"outline alone at 1000", 1000, false, 200, true, 220, {0, 220}},
        {"a narrow remembered outline is raised to 140", 1000, false, 200, true, 40, {0, 140}},
        {"an outline leaves 300 beside the listing", 800, true, 200, true, 500, {200, 300}},
        {"nothing shown", 1000, false, 200, false, 220, {0, 0}},
    };
    for (const WidthsCase& c : cases) {
        const AppDelegate::SidebarWidths widths = AppDelegate::splitViewWidths(
            c.splitWidth, c.directoryShown, c.directoryWidth, c.outlineShown, c.sidebarWidth);
        EXPECT_EQ(widths.directory, c.expected.directory) << c.name;
        EXPECT_EQ(widths.outline, c.expected.outline) << c.name;
    }
}

TEST(PaneLayout, TheWindowGivesTheListingAndTheOutlineTheirWidths)
{
    auto delegate = launched();
    resizeWindow(*delegate, 1000);
    delegate->toggleDirectoryPanel();
    settle();
    ASSERT_EQ(delegate->splitView()->width(), 1000);
    EXPECT_EQ(delegate->directoryPanel()->width(), 200);
    EXPECT_EQ(delegate->sidebarScroll()->width(), 220);
    // The column starts after both and the handles between them.
    const int handles = 2 * delegate->splitView()->handleWidth();
    EXPECT_EQ(delegate->documentArea()->parentWidget()->x(), 420 + handles);

    resizeWindow(*delegate, 600);
    // Placing the dividers again leaves the column its 300 points of a 600 wide window.
    delegate->positionSplitViewDividers();
    settle();
    ASSERT_EQ(delegate->splitView()->width(), 600);
    EXPECT_EQ(delegate->directoryPanel()->width(), 160);
    EXPECT_EQ(delegate->sidebarScroll()->width(), 140);
}

TEST(PaneLayout, DistractionFreeModePlacesTheDividersFromWhatIsShown)
{
    auto delegate = launched();
    resizeWindow(*delegate, 1000);
    delegate->toggleDirectoryPanel();
    delegate->toggleDistractionFree();
    settle();
    // The listing is hidden here, whatever its flag says: it gets no width.
    EXPECT_TRUE(delegate->directoryVisible());
    EXPECT_EQ(delegate->splitViewWidths(), (AppDelegate::SidebarWidths{0, 0}));
    delegate->positionSplitViewDividers();
    settle();
    EXPECT_EQ(delegate->documentArea()->parentWidget()->geometry(), delegate->splitView()->rect());

    delegate->toggleDistractionFree();
    settle();
    EXPECT_EQ(delegate->splitViewWidths(), (AppDelegate::SidebarWidths{200, 220}));
    EXPECT_EQ(delegate->directoryPanel()->width(), 200);
    EXPECT_EQ(delegate->sidebarScroll()->width(), 220);
}

TEST(PaneLayout, RemembersDraggedWidthsButNeverACollapsedOne)
{
    auto delegate = listingWindow(1000);
    QSplitter* split = delegate->splitView();
    const int handle = split->handleWidth();

    // The outline dragged wider is remembered and comes back after hiding it.
    dragHandle(split, 2, 200 + handle + 300);
    EXPECT_EQ(delegate->sidebarScroll()->width(), 300);
    EXPECT_EQ(delegate->sidebarWidth(), 300);
    delegate->toggleSidebar();
    delegate->toggleSidebar();
    settle();
    EXPECT_EQ(delegate->sidebarScroll()->width(), 300);

    // Dragged shut, the listing is collapsed and its width is kept; the outline took
    // the room, which the user chose.
    dragHandle(split, 1, 0);
    EXPECT_EQ(split->sizes().value(0), 0);
    EXPECT_EQ(delegate->directoryWidth(), 200);
    const int outlineWidth = delegate->sidebarScroll()->width();
    EXPECT_GT(outlineWidth, 300);
    EXPECT_EQ(delegate->sidebarWidth(), outlineWidth);
    // The same for the outline: collapsed, so not shown, and its width kept.
    dragHandle(split, 2, 0);
    EXPECT_EQ(split->sizes().value(1), 0);
    EXPECT_FALSE(delegate->isSidebarShown());
    EXPECT_EQ(delegate->sidebarWidth(), outlineWidth);

    // Toggling the collapsed outline shows it at its width; the listing comes back at
    // its own when shown again, and the outline then leaves the column 300 points.
    delegate->toggleSidebar();
    settle();
    EXPECT_TRUE(delegate->isSidebarShown());
    EXPECT_EQ(stored(SettingsKeys::sidebarCollapsed), false);
    EXPECT_EQ(delegate->sidebarScroll()->width(), outlineWidth);
    delegate->toggleDirectoryPanel();
    delegate->toggleDirectoryPanel();
    settle();
    EXPECT_EQ(delegate->directoryPanel()->width(), 200);
    EXPECT_EQ(delegate->sidebarScroll()->width(), 500);
}

TEST(PaneLayout, TheSplitStartsInTheMiddleWithoutARememberedWidth)
{
    auto delegate = documentOnlyWindow(900);
    ASSERT_EQ(delegate->documentSplit()->width(), 900);
    EXPECT_EQ(delegate->sourcePaneWidth(), 0);
    delegate->toggleSplitView();
    EXPECT_EQ(sourceSide(*delegate), 450);
    EXPECT_EQ(delegate->sourcePaneWidth(), 450);
    settle();
    keepSnapshot(*delegate, QStringLiteral("panes-split.png"));
    EXPECT_EQ(delegate->mainScroll()->width(), 450);
    // The text views cover their holders.
    EXPECT_EQ(delegate->sourceTextView()->geometry(), delegate->mainScroll()->rect());
    EXPECT_EQ(delegate->textView()->geometry(), delegate->previewScroll()->rect());
}

TEST(PaneLayout, ARestoredSplitOpensInTheMiddle)
{
    SettingsStore::setValue(SettingsKeys::splitPaneVisible, true);
    auto delegate = launched();
    settle();
    // The first widths the toolkit gives the shown views are not taken for a choice.
    const int width = delegate->documentSplit()->width();
    ASSERT_GT(width, 320);
    EXPECT_EQ(delegate->sourcePaneWidth(), width / 2.0);
    EXPECT_EQ(sourceSide(*delegate), static_cast<int>(std::lround(width / 2.0)));
}

struct DividerCase {
    const char* name;
    int dragTo; // where the user left the divider before
    double expected;
};

void PrintTo(const DividerCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class RememberedDivider : public ::testing::TestWithParam<DividerCase> { };

TEST_P(RememberedDivider, IsKeptWithinBounds)
{
    const DividerCase& c = GetParam();
    auto delegate = documentOnlyWindow(900);
    delegate->toggleSplitView();
    settle();
    dragHandle(delegate->documentSplit(), 1, c.dragTo);
    // The drag is remembered as the source side's width.
    EXPECT_EQ(delegate->sourcePaneWidth(), c.dragTo);
    EXPECT_EQ(sourceSide(*delegate), c.dragTo);

    // Closing and opening the split again places the divider by the rule.
    delegate->toggleSplitView();
    delegate->toggleSplitView();
    EXPECT_EQ(sourceSide(*delegate), c.expected);
    EXPECT_EQ(delegate->sourcePaneWidth(), c.expected);
    settle();
    EXPECT_EQ(sourceSide(*delegate), c.expected);
}

INSTANTIATE_TEST_SUITE_P(DocumentSplit, RememberedDivider,
    ::testing::Values(
        DividerCase{"narrow", 100, 160}, DividerCase{"wide", 820, 740}, DividerCase{"inBounds", 300, 300}),
    [](const ::testing::TestParamInfo<DividerCase>& info) { return std::string(info.param.name); });

TEST(PaneLayout, TheRememberedWidthOutlastsAResizeWhileTheSplitIsClosed)
{
    auto delegate = documentOnlyWindow(900);
    delegate->toggleSplitView();
    settle();
    dragHandle(delegate->documentSplit(), 1, 300);
    delegate->toggleSplitView();
    resizeWindow(*delegate, 1200);
    EXPECT_EQ(delegate->sourcePaneWidth(), 300);
    // Opening the split again is the shell's own arranging, not a choice of width.
    delegate->toggleSplitView();
    settle();
    EXPECT_EQ(sourceSide(*delegate), 300);
    EXPECT_EQ(delegate->sourcePaneWidth(), 300);
}

TEST(PaneLayout, ANarrowSplitIsHalvedAndATinyOneLeftAlone)
{
    auto delegate = documentOnlyWindow(900);
    delegate->toggleSplitView();
    settle();
    dragHandle(delegate->documentSplit(), 1, 600);
    QSplitter* split = delegate->documentSplit();

    // 300 wide: halved, also replacing the remembered width.
    split->resize(300, split->height());
    delegate->positionDocumentDivider();
    EXPECT_EQ(split->sizes().value(0), 150);
    EXPECT_EQ(delegate->sourcePaneWidth(), 150);

    // 180 wide: the divider stays where the toolkit put it and nothing is stored.
    split->resize(180, split->height());
    const QList<int> before = split->sizes();
    const double remembered = delegate->sourcePaneWidth();
    delegate->positionDocumentDivider();
    EXPECT_EQ(split->sizes(), before);
    EXPECT_EQ(delegate->sourcePaneWidth(), remembered);
}

TEST(PaneLayout, ThePreviewPaneStandsBesideTheSource)
{
    auto delegate = launched();
    resizeWindow(*delegate, 1000);
    delegate->togglePreviewPane();
    settle();
    keepSnapshot(*delegate, QStringLiteral("panes-preview-pane.png"));
    EXPECT_EQ(delegate->previewPaneScroll()->width(), 340);
    // The pane sits right of the document split, inside the area.
    const QPoint pane = delegate->previewPaneScroll()->mapTo(delegate->documentArea(), QPoint(0, 0));
    EXPECT_EQ(pane.x(), delegate->documentSplit()->width());
    EXPECT_EQ(delegate->textView()->geometry(), delegate->previewPaneScroll()->rect());
    EXPECT_EQ(delegate->sourceTextView()->geometry(), delegate->mainScroll()->rect());
}

TEST(PaneLayout, TheOutlineColumnAndRowsFollowItsWidth)
{
    const QString path = writeDocument(QStringLiteral("long.md"),
        "# A heading whose title is long enough to wrap over several lines in a narrow outline\n\ntext\n");
    auto delegate = launched({path});
    resizeWindow(*delegate, 1000);
    QTableWidget* outline = delegate->outlineView();
    ASSERT_EQ(outline->rowCount(), 1);
    EXPECT_EQ(delegate->sidebarContentWidth(), outline->viewport()->width());
    EXPECT_EQ(outline->columnWidth(0), outline->viewport()->width());
    const int wideRow = outline->rowHeight(0);

    dragHandle(delegate->splitView(), 2, 140);
    EXPECT_EQ(delegate->sidebarContentWidth(), outline->viewport()->width());
    EXPECT_EQ(outline->columnWidth(0), outline->viewport()->width());
    EXPECT_GT(outline->rowHeight(0), wideRow);
}

TEST(PaneLayout, AResizedWindowRefitsTheTextViews)
{
    auto delegate = launched();
    resizeWindow(*delegate, 1000);
    resizeWindow(*delegate, 760, 560);
    EXPECT_EQ(delegate->textView()->geometry(), delegate->mainScroll()->rect());
    EXPECT_EQ(delegate->splitView()->width(), 760);
    // The outline kept its width; the column took the change.
    EXPECT_EQ(delegate->sidebarScroll()->width(), 220);
}

namespace {

// Every divider of both splits, left to right.
QList<int> dividers(const AppDelegate& delegate)
{
    return delegate.splitView()->sizes() + delegate.documentSplit()->sizes();
}

} // namespace

TEST(PaneLayout, ModeRoundTripsLeaveEveryDividerWhereItWas)
{
    const QString path = writeDocument(QStringLiteral("doc.md"), "# Title\n\ntext\n");
    auto delegate = launched({path});
    resizeWindow(*delegate, 1600, 1000);
    delegate->toggleSplitView();
    settle();
    // The user's own drag is the width every layout comes back to.
    dragHandle(delegate->documentSplit(), 1, 700);
    ASSERT_EQ(sourceSide(*delegate), 700);
    EXPECT_EQ(delegate->sourcePaneWidth(), 700);
    const QList<int> before = dividers(*delegate);

    for (int round = 1; round <= 3; ++round) {
        delegate->toggleDistractionFree();
        settle();
        delegate->toggleDistractionFree();
        settle();
        EXPECT_EQ(dividers(*delegate), before) << "after distraction-free round " << round;
    }
    // The preview pane ends the split, and the split ends the pane.
    const std::pair<const char*, std::pair<std::function<void()>, std::function<void()>>> roundTrips[] = {
        {"outline", {[&] { delegate->toggleSidebar(); }, [&] { delegate->toggleSidebar(); }}},
        {"folder listing", {[&] { delegate->toggleDirectoryPanel(); }, [&] { delegate->toggleDirectoryPanel(); }}},
        {"minimap", {[&] { delegate->toggleMinimap(); }, [&] { delegate->toggleMinimap(); }}},
        {"preview pane", {[&] { delegate->togglePreviewPane(); }, [&] { delegate->toggleSplitView(); }}},
        {"split", {[&] { delegate->toggleSplitView(); }, [&] { delegate->toggleSplitView(); }}},
        {"mode", {[&] { delegate->showSource(); }, [&] { delegate->showPreview(); }}},
        // The source side keeps its width in a narrower window; the preview gives way.
        {"window size", {[&] { resizeWindow(*delegate, 1200, 1000); }, [&] { resizeWindow(*delegate, 1600, 1000); }}},
    };
    for (const auto& [name, steps] : roundTrips) {
        steps.first();
        settle();
        steps.second();
        settle();
        EXPECT_EQ(dividers(*delegate), before) << "after the " << name << " round trip";
    }
    EXPECT_EQ(delegate->sourcePaneWidth(), 700);
}

TEST(PaneLayout, ANarrowWindowDoesNotReplaceTheDraggedWidths)
{
    auto delegate = listingWindow(1200);
    QSplitter* split = delegate->splitView();
    dragHandle(split, 1, 300);
    dragHandle(split, 2, 300 + split->handleWidth() + 260);
    ASSERT_EQ(delegate->directoryPanel()->width(), 300);
    ASSERT_EQ(delegate->sidebarScroll()->width(), 260);

    // Placed again in a narrow window, both panes give way to their minimums; back
    // in a wide one, they come back at the widths the user dragged them to.
    const struct {
        int window;
        int directory;
        int outline;
    } placements[] = {{600, 160, 140}, {1200, 300, 260}};
    for (const auto& p : placements) {
        resizeWindow(*delegate, p.window);
        delegate->toggleSidebar();
        delegate->toggleSidebar();
        settle();
        EXPECT_EQ(delegate->directoryPanel()->width(), p.directory) << "in " << p.window;
        EXPECT_EQ(delegate->sidebarScroll()->width(), p.outline) << "in " << p.window;
    }
    EXPECT_EQ(delegate->directoryWidth(), 300);
    EXPECT_EQ(delegate->sidebarWidth(), 260);
}
