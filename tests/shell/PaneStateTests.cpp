/*
 * Drives a launched AppDelegate through its pane toggles and checks the widgets, the buttons and
 * the stored settings. The longest test is a script of steps on a single window, where each row
 * builds on the one before. What is shown and what is stored are checked apart, because
 * distraction-free mode hides panes without touching the settings. The other tests cover the mode
 * switch, the pane buttons, restoring from settings, and entering and leaving distraction-free
 * mode.
 */
#include "PaneFixtures.h"

#include "platform/SettingsKeys.h"
#include "shell/DocumentScrollView.h"
#include "shell/ModeBarView.h"
#include "shell/ReaderTextView.h"
#include "views/DirectoryPanel.h"
#include "views/MinimapView.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QAction>
#include <QToolButton>

#include <functional>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::PaneFixtures;

namespace {

// single puts the active text view into the main scroll view. The other two keep the source there
// and show the rendered text in a second scroll view; as there is one rendered view, they exclude
// each other.
enum class Layout { single, split, previewPane };

// What the window shows after a step.
struct Shown {
    bool directory;
    bool outline;
    Layout layout;
    bool bars;
    // True only in the single layout with the bars showing; the split, the pane and
    // distraction-free mode expect it disabled.
    bool switchEnabled;
    // In the two-view layouts the source is active whatever the mode; in the single layout this
    // follows the mode.
    bool sourceIsActive;
};

// What the settings store holds after a step (none: nothing stored yet).
struct Stored {
    std::optional<bool> directory;
    // Has the opposite sense of Shown::outline: hiding the outline with its toggle stores true.
    std::optional<bool> sidebarCollapsed;
    std::optional<bool> split;
    std::optional<bool> previewPane;
};

struct Step {
    const char* name;
    std::function<void(AppDelegate&)> action;
    Shown shown;
    Stored stored;
};

void expectShown(const AppDelegate& d, const Shown& shown, const char* step)
{
    SCOPED_TRACE(step);
    EXPECT_EQ(!d.directoryPanel()->isHidden(), shown.directory);
    EXPECT_EQ(d.isSidebarShown(), shown.outline);
    ReaderTextView* active = shown.sourceIsActive ? d.sourceTextView() : d.textView();
    EXPECT_EQ(d.activeTextView(), active);
    // A failed ASSERT leaves only this function, so the test goes on with the stored settings and
    // the next step.
    ASSERT_EQ(d.mainScroll()->documentView(), shown.layout == Layout::single ? active : d.sourceTextView());
    EXPECT_FALSE(d.mainScroll()->documentView()->isHidden());
    EXPECT_EQ(!d.previewScroll()->isHidden(), shown.layout == Layout::split);
    EXPECT_EQ(!d.previewPaneScroll()->isHidden(), shown.layout == Layout::previewPane);
    EXPECT_EQ(d.previewPaneWidth(), shown.layout == Layout::previewPane ? 340 : 0);
    // The rendered view can sit in one scroll view at a time, so outside the split this one must
    // have let go of it.
    if (shown.layout == Layout::split)
        EXPECT_EQ(d.previewScroll()->documentView(), d.textView());
    else
        EXPECT_EQ(d.previewScroll()->documentView(), nullptr);
    if (shown.layout == Layout::previewPane) {
        EXPECT_EQ(d.previewPaneScroll()->documentView(), d.textView());
        EXPECT_EQ(d.previewPaneScroll()->width(), 340);
    }
    EXPECT_EQ(!d.modeBar()->isHidden(), shown.bars);
    EXPECT_EQ(!d.tabBar()->isHidden(), shown.bars);
    EXPECT_EQ(!d.statusBar()->isHidden(), shown.bars);
    EXPECT_EQ(d.tabSegment()->isEnabled(), shown.switchEnabled);
    // The buttons show what is shown, not the flags.
    EXPECT_EQ(d.paneControls()->button(ReaderPane::directory)->isChecked(), shown.directory);
    EXPECT_EQ(d.paneControls()->button(ReaderPane::contents)->isChecked(), shown.outline);
    EXPECT_EQ(d.paneControls()->button(ReaderPane::split)->isChecked(), shown.layout == Layout::split);
}

// A parameter named stored would hide the fixture function called below. Comparing optionals also
// catches a setting written too early, since false is not equal to none.
void expectStored(const Stored& s, const char* step)
{
    SCOPED_TRACE(step);
    EXPECT_EQ(stored(SettingsKeys::directoryPanelVisible), s.directory);
    EXPECT_EQ(stored(SettingsKeys::sidebarCollapsed), s.sidebarCollapsed);
    EXPECT_EQ(stored(SettingsKeys::splitPaneVisible), s.split);
    EXPECT_EQ(stored(SettingsKeys::previewPaneVisible), s.previewPane);
}

constexpr std::nullopt_t none = std::nullopt;

} // namespace

TEST(PaneStates, FollowTheTogglesAndDistractionFreeMode)
{
    auto delegate = launched();
    settle();
    // Turning on the split or the pane stores both flags, since each ends the other.
    // Distraction-free mode leaves the flags alone: the split stays stored as true while a single
    // view shows, and leaving brings it back. Source mode chosen in between shows its effect once
    // the split is off, because the split makes the source active anyway. Reordering rows changes
    // what later ones must expect.
    const Step steps[] = {
        {"launch", [](AppDelegate&) {}, {false, true, Layout::single, true, true, false}, {none, none, none, none}},
        {"split on", [](AppDelegate& d) { d.toggleSplitView(); }, {false, true, Layout::split, true, false, true},
            {none, none, true, false}},
        {"the pane ends the split", [](AppDelegate& d) { d.togglePreviewPane(); },
            {false, true, Layout::previewPane, true, false, true}, {none, none, false, true}},
        {"the split ends the pane", [](AppDelegate& d) { d.togglePane(ReaderPane::split); },
            {false, true, Layout::split, true, false, true}, {none, none, true, false}},
        {"folder listing on", [](AppDelegate& d) { d.toggleDirectoryPanel(); },
            {true, true, Layout::split, true, false, true}, {true, none, true, false}},
        {"distraction-free hides everything", [](AppDelegate& d) { d.toggleDistractionFree(); },
            {false, false, Layout::single, false, false, false}, {true, none, true, false}},
        {"the mode still switches", [](AppDelegate& d) { d.showSource(); },
            {false, false, Layout::single, false, false, true}, {true, none, true, false}},
        {"leaving restores the flags' layout", [](AppDelegate& d) { d.toggleDistractionFree(); },
            {true, true, Layout::split, true, false, true}, {true, none, true, false}},
        {"split off shows the mode chosen meanwhile", [](AppDelegate& d) { d.togglePane(ReaderPane::split); },
            {true, true, Layout::single, true, true, true}, {true, none, false, false}},
        {"outline off", [](AppDelegate& d) { d.togglePane(ReaderPane::contents); },
            {true, false, Layout::single, true, true, true}, {true, true, false, false}},
        {"folder listing off", [](AppDelegate& d) { d.togglePane(ReaderPane::directory); },
            {false, false, Layout::single, true, true, true}, {false, true, false, false}},
        {"preview pane on", [](AppDelegate& d) { d.togglePane(ReaderPane::preview); },
            {false, false, Layout::previewPane, true, false, true}, {false, true, false, true}},
        {"preview mode keeps the source active beside the pane", [](AppDelegate& d) { d.showPreview(); },
            {false, false, Layout::previewPane, true, false, true}, {false, true, false, true}},
        {"distraction-free over the pane", [](AppDelegate& d) { d.toggleDistractionFree(); },
            {false, false, Layout::single, false, false, false}, {false, true, false, true}},
        {"back to the pane", [](AppDelegate& d) { d.toggleDistractionFree(); },
            {false, false, Layout::previewPane, true, false, true}, {false, true, false, true}},
        {"preview pane off", [](AppDelegate& d) { d.togglePreviewPane(); },
            {false, false, Layout::single, true, true, false}, {false, true, false, false}},
        {"outline on", [](AppDelegate& d) { d.toggleSidebar(); }, {false, true, Layout::single, true, true, false},
            {false, false, false, false}},
    };
    for (const Step& step : steps) {
        step.action(*delegate);
        settle();
        expectShown(*delegate, step.shown, step.name);
        expectStored(step.stored, step.name);
    }
}

TEST(PaneStates, TheSwitchAndTheMenuSetTheModeAndTheFindTarget)
{
    auto delegate = launched();
    settle();
    // Segment 0 is the source, segment 1 the preview. Clicking the button instead of calling the
    // delegate also tests the wiring between them.
    delegate->tabSegment()->segmentButton(0)->click();
    EXPECT_EQ(delegate->mode(), ReaderMode::source);
    EXPECT_EQ(delegate->mainScroll()->documentView(), delegate->sourceTextView());
    // The find action carries its target as a QObject pointer in its data, and that has to move
    // with the mode.
    EXPECT_EQ(delegate->findItem()->data().value<QObject*>(), delegate->sourceTextView());
    EXPECT_TRUE(delegate->sourceTextView()->hasFocus());

    delegate->tabSegment()->segmentButton(1)->click();
    EXPECT_EQ(delegate->mode(), ReaderMode::preview);
    EXPECT_EQ(delegate->mainScroll()->documentView(), delegate->textView());
    EXPECT_EQ(delegate->findItem()->data().value<QObject*>(), delegate->textView());
    EXPECT_EQ(delegate->tabSegment()->selectedSegment(), 1);

    // With the switch disabled the menu still changes the mode, and the switch shows it.
    delegate->toggleSplitView();
    delegate->showSource();
    EXPECT_EQ(delegate->mode(), ReaderMode::source);
    EXPECT_EQ(delegate->tabSegment()->selectedSegment(), 0);
    EXPECT_FALSE(delegate->tabSegment()->isEnabled());
}

TEST(PaneStates, PressingThePaneButtonsTogglesThePanes)
{
    auto delegate = launched();
    settle();
    // The listing and the split start hidden and the outline starts shown, so one click each turns
    // the first two on and the outline off.
    delegate->paneControls()->button(ReaderPane::directory)->click();
    EXPECT_TRUE(delegate->directoryVisible());
    EXPECT_FALSE(delegate->directoryPanel()->isHidden());
    delegate->paneControls()->button(ReaderPane::contents)->click();
    EXPECT_FALSE(delegate->isSidebarShown());
    EXPECT_FALSE(delegate->paneControls()->button(ReaderPane::contents)->isChecked());
    delegate->paneControls()->button(ReaderPane::split)->click();
    EXPECT_TRUE(delegate->splitVisible());
    EXPECT_FALSE(delegate->previewScroll()->isHidden());
}

TEST(PaneStates, BothStoredTrueShowTheSplitAndKeepTheStoreAsItWas)
{
    // Written before launched(), so the window finds both flags already set when it starts. The
    // split and the pane cannot be shown together, and the split wins.
    SettingsStore::setValue(SettingsKeys::splitPaneVisible, true);
    SettingsStore::setValue(SettingsKeys::previewPaneVisible, true);
    auto delegate = launched();
    settle();
    expectShown(*delegate, {false, true, Layout::split, true, false, true}, "restored");
    EXPECT_FALSE(delegate->previewPaneVisible());
    // Only the window's flag was cleared; nothing was toggled, so nothing was stored.
    EXPECT_EQ(stored(SettingsKeys::previewPaneVisible), true);
}

TEST(PaneStates, DistractionFreeModeFillsTheWindowWithTheDocument)
{
    auto delegate = launched();
    resizeWindow(*delegate, 1000);
    delegate->toggleDirectoryPanel();
    settle();
    keepSnapshot(*delegate, QStringLiteral("panes-normal.png"));
    delegate->toggleDistractionFree();
    settle();
    keepSnapshot(*delegate, QStringLiteral("panes-distraction-free.png"));
    EXPECT_TRUE(delegate->distractionFree());
    EXPECT_TRUE(delegate->minimap()->isHidden());
    // The main split reaches the window's top, the document area fills the column.
    EXPECT_EQ(delegate->splitView()->y(), 0);
    EXPECT_EQ(delegate->splitView()->height(), delegate->splitView()->parentWidget()->height());
    QWidget* column = delegate->documentArea()->parentWidget();
    EXPECT_EQ(delegate->documentArea()->geometry(), column->rect());
    EXPECT_EQ(column->x(), 0);
    EXPECT_EQ(column->width(), delegate->splitView()->width());
    // The document split fills the area: no pane, no strip beside it.
    EXPECT_EQ(delegate->documentSplit()->width(), delegate->documentArea()->width());

    delegate->toggleDistractionFree();
    settle();
    EXPECT_FALSE(delegate->minimap()->isHidden());
    EXPECT_GT(delegate->splitView()->y(), 0);
    EXPECT_FALSE(delegate->directoryPanel()->isHidden());
    // 200 is the listing's width in a PaneLayout nobody has dragged; being hidden for a while must
    // not change it.
    EXPECT_EQ(delegate->directoryPanel()->width(), 200);
}

TEST(PaneStates, LeavingDistractionFreeModeKeepsAClosedMinimapClosed)
{
    auto delegate = launched();
    settle();
    // The mode hides the minimap as well, so leaving it must tell a minimap closed beforehand from
    // one the mode hid itself.
    delegate->setMinimapVisible(false);
    delegate->toggleDistractionFree();
    delegate->toggleDistractionFree();
    settle();
    EXPECT_TRUE(delegate->minimap()->isHidden());
    // Shows that the mode was really left; without this the hidden minimap would prove nothing, as
    // the mode hides it anyway.
    EXPECT_FALSE(delegate->modeBar()->isHidden());
}

class OutlineInDistractionFreeMode : public ::testing::TestWithParam<bool> { };

// While the mode is on the outline stays hidden, and toggling it flips the state kept for leaving.
// With the outline shown before, the kept collapsed flag goes from false to true, true is stored,
// and leaving shows no outline. With it hidden before, the flag goes from true to false and
// leaving shows it.
TEST_P(OutlineInDistractionFreeMode, ToggledInsideIsWhatLeavingRestores)
{
    const bool shownBefore = GetParam();
    auto delegate = launched();
    settle();
    // The outline is shown at launch, so one toggle sets up the hidden case. It also stores true,
    // which the toggle inside the mode must overwrite with false.
    if (!shownBefore)
        delegate->toggleSidebar();
    delegate->toggleDistractionFree();
    settle();
    EXPECT_EQ(delegate->sidebarCollapsedBeforeDistractionFree(), !shownBefore);

    delegate->toggleSidebar();
    settle();
    // Nothing changes on screen; the state to come back to does, and is stored.
    EXPECT_FALSE(delegate->isSidebarShown());
    EXPECT_FALSE(delegate->paneControls()->button(ReaderPane::contents)->isChecked());
    EXPECT_EQ(delegate->sidebarCollapsedBeforeDistractionFree(), shownBefore);
    // Collapsed is the opposite of shown, and it has just been flipped, so it equals shownBefore.
    EXPECT_EQ(stored(SettingsKeys::sidebarCollapsed), shownBefore);

    delegate->toggleDistractionFree();
    settle();
    EXPECT_EQ(delegate->isSidebarShown(), !shownBefore);
    EXPECT_EQ(delegate->paneControls()->button(ReaderPane::contents)->isChecked(), !shownBefore);
}

// The last argument names the two runs; GoogleTest needs such names to be distinct and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothStates, OutlineInDistractionFreeMode,
    ::testing::Values(true, false),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "shown" : "hidden"); });
