/*
 * Drives a launched shell and checks that the minimap strip, its grip and button, the stored
 * settings and the text views agree after each change. Each test starts its own window through
 * launchedWith, changes it through the delegate or a scroll bar, then reads the result back from
 * the widgets and the store. Some results are checked straight after the call and others after
 * settle(), so where a settle() stands is part of what a test demands. Rows are counted from zero,
 * while a heading's source line counts from one.
 */
#include "NavigationFixtures.h"
#include "PaneFixtures.h"

#include "platform/DocumentGeometry.h"
#include "platform/Icons.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/DocumentPositions.h"
#include "shell/DocumentScrollView.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/MinimapGrip.h"
#include "views/MinimapModel.h"
#include "views/MinimapView.h"

#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>

#include <cmath>
#include <limits>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::NavigationFixtures;
using namespace BorvaneMarkdown::PaneFixtures;

namespace {

// Two icons built apart cannot be compared directly, so both are drawn at the same size and
// compared pixel by pixel. This catches a wrong symbol as well as a wrong tint.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

TEST(MinimapCoordination, TheOptionHidesAndShowsStripGripAndButton)
{
    auto delegate = launchedWith(longDocument(4));
    delegate->setMinimapWidth(150);
    delegate->setMinimapVisible(false);
    EXPECT_TRUE(delegate->minimap()->isHidden());
    EXPECT_TRUE(delegate->minimapGrip()->isHidden());
    // Two widths are in play: the delegate's is what the strip takes up now, 0 while hidden, and
    // the grip's is the one to come back to.
    EXPECT_EQ(delegate->minimapWidth(), 0);
    EXPECT_EQ(delegate->minimapGrip()->minimapWidth(), 150);
    EXPECT_EQ(SettingsStore::value(SettingsKeys::minimapVisible), QVariant(false));
    EXPECT_FALSE(delegate->minimapButton()->isChecked());
    // The button shows its state by both symbol and strength: the closed strip has the plain
    // sidebar at 0.55 opacity, the open one the other symbol in the full text colour.
    EXPECT_EQ(iconImage(delegate->minimapButton()->icon()),
        iconImage(Icons::icon(QStringLiteral("sidebar.right"), delegate->palette().text.withAlpha(0.55))));

    delegate->toggleMinimap();
    EXPECT_FALSE(delegate->minimap()->isHidden());
    EXPECT_FALSE(delegate->minimapGrip()->isHidden());
    EXPECT_EQ(delegate->minimapWidth(), 150) << "the width survives closing";
    EXPECT_EQ(SettingsStore::value(SettingsKeys::minimapVisible), QVariant(true));
    EXPECT_TRUE(delegate->minimapButton()->isChecked());
    EXPECT_EQ(iconImage(delegate->minimapButton()->icon()),
        iconImage(Icons::icon(QStringLiteral("sidebar.squares.right"), delegate->palette().text)));
}

// The option and what is on screen may differ here. Turning the option on writes the setting and
// checks the button at once, but the strip waits until distraction-free mode is left.
TEST(MinimapCoordination, TheOptionOnDuringDistractionFreeIsStoredButTheStripStaysHidden)
{
    auto delegate = launchedWith("# Quiet\n");
    delegate->setMinimapVisible(false);
    delegate->toggleDistractionFree();
    delegate->setMinimapVisible(true);
    EXPECT_EQ(SettingsStore::value(SettingsKeys::minimapVisible), QVariant(true));
    EXPECT_TRUE(delegate->minimapButton()->isChecked());
    EXPECT_TRUE(delegate->minimap()->isHidden());
    EXPECT_EQ(delegate->minimapWidth(), 0);

    delegate->toggleDistractionFree();
    EXPECT_FALSE(delegate->minimap()->isHidden());
    EXPECT_EQ(delegate->minimapWidth(), delegate->minimapStripWidth());
}

// The row count shows whether the strip was rebuilt: the long document has far more rows than the
// short one that replaces it behind the closed strip.
TEST(MinimapCoordination, AHiddenStripIsRefreshedWhenItOpens)
{
    auto delegate = launchedWith(longDocument(4));
    const std::size_t rows = delegate->minimap()->lines().size();
    delegate->setMinimapVisible(false);
    delegate->openDocument(QUrl::fromLocalFile(writeDocument(QStringLiteral("short.md"), "# Short\n\nText.\n")));
    settle();
    EXPECT_EQ(delegate->minimap()->lines().size(), rows) << "a hidden strip is left alone";
    // Nothing in the document changes at this point, so opening the strip must itself bring the
    // rows up to date. The short text has 4 of them: the heading, a blank line, the text and the
    // empty line after the last newline.
    delegate->setMinimapVisible(true);
    settle();
    EXPECT_EQ(delegate->minimap()->lines().size(), 4U);
}

// With no session left there is no text to measure, so the rows must be emptied explicitly or the
// closed document's would remain.
TEST(MinimapCoordination, ClosingTheLastTabClearsTheRows)
{
    auto delegate = launchedWith(longDocument(4));
    settle();
    ASSERT_FALSE(delegate->minimap()->lines().empty());
    delegate->closeCurrentTab();
    settle();
    ASSERT_EQ(delegate->selectedSession(), nullptr);
    EXPECT_TRUE(delegate->minimap()->lines().empty()) << "the strip shows no document that is gone";
}

// The cases run in order on one window, each starting from the width the last one left. The
// request is first held to 80 through 400, then dropped if it differs from the current width by
// half a point or less: from 110, 110.5 is ignored and 110.6 taken. 401 becomes 400, which is no
// change, and a NaN leaves the width alone.
TEST(MinimapCoordination, TheWidthIsClampedAndSmallChangesAreIgnored)
{
    auto delegate = launchedWith("# Width\n");
    const struct {
        const char* name;
        double asked;
        double expected;
        bool stored;
    } cases[] = {
        {"below the least width", 79.6, 80, true},
        {"back to the default", 110, 110, true},
        {"a third of a point", 110.3, 110, false},
        {"half a point", 110.5, 110, false},
        {"a little more", 110.6, 110.6, true},
        {"above the greatest width", 500, 400, true},
        {"above again", 401, 400, false},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 400, false},
    };
    for (const auto& c : cases) {
        // With the key removed before each call, its presence afterwards tells whether this very
        // call wrote it, even where the width is the same as before.
        SettingsStore::remove(SettingsKeys::minimapStripWidth);
        delegate->setMinimapWidth(c.asked);
        EXPECT_EQ(delegate->minimapStripWidth(), c.expected) << c.name;
        EXPECT_EQ(delegate->minimapGrip()->minimapWidth(), c.expected) << c.name;
        EXPECT_EQ(delegate->minimapWidth(), c.expected) << c.name;
        EXPECT_EQ(SettingsStore::contains(SettingsKeys::minimapStripWidth), c.stored) << c.name;
        if (c.stored)
            EXPECT_EQ(SettingsStore::value(SettingsKeys::minimapStripWidth), QVariant(c.expected)) << c.name;
    }
    // While the strip is closed the width is kept but not shown.
    delegate->setMinimapVisible(false);
    delegate->setMinimapWidth(200);
    EXPECT_EQ(delegate->minimapStripWidth(), 200);
    EXPECT_EQ(delegate->minimapWidth(), 0);
    delegate->setMinimapVisible(true);
    EXPECT_EQ(delegate->minimapWidth(), 200);
}

TEST(MinimapCoordination, AWiderStripPlacesTheSplitsDividerInTheNarrowerSplit)
{
    auto delegate = launchedWith("# Split\n\nText.\n");
    delegate->toggleSidebar();
    resizeWindow(*delegate, 1000);
    delegate->togglePane(ReaderPane::split);
    settle();
    QSplitter* split = delegate->documentSplit();
    const int before = split->width();
    // Leaves 170 points to the right of the source pane, close to the 160 the preview must keep,
    // so that narrowing the split by 200 has to move the divider. Left at before - 170, it would
    // stand 30 points beyond the new right edge.
    dragHandle(split, 1, before - 170);
    ASSERT_EQ(delegate->sourcePaneWidth(), before - 170);

    // The strip's extra width comes out of the split at once, and the divider is
    // placed in the narrower split: the preview keeps its 160 points.
    delegate->setMinimapWidth(delegate->minimapStripWidth() + 200);
    const int after = split->width();
    EXPECT_EQ(after, before - 200);
    EXPECT_EQ(delegate->sourcePaneWidth(), after - 160);
    EXPECT_EQ(split->sizes().value(0), after - 160);
    // The same sizes are checked again once pending events have run, since a later layout pass
    // must not shift the divider.
    settle();
    EXPECT_EQ(split->sizes().value(0), after - 160);
    EXPECT_EQ(delegate->sourcePaneWidth(), after - 160);
}

// The band marks the line whose top the view's visible part starts at, in the
// coordinates the rows are measured in.
TEST(MinimapCoordination, TheBandFollowsScrollingInTheSource)
{
    auto delegate = launchedWith(longDocument(8));
    delegate->setMode(ReaderMode::source);
    settle();
    ReaderTextView* source = delegate->sourceTextView();
    const std::vector<MinimapLine>& rows = delegate->minimap()->lines();
    // Eight sections of 26 lines each and the empty last line make 209 rows, so the indexes used
    // below are in range.
    ASSERT_GT(rows.size(), 100U);
    for (std::size_t line : {std::size_t(20), std::size_t(57), std::size_t(90)}) {
        // The scroll bar takes whole pixels, so a row's top is rounded up. Rounded down, a top at
        // 340.4 would leave a sliver of the row before in view, and the band would start one line
        // early.
        source->verticalScrollBar()->setValue(static_cast<int>(std::ceil(rows[line].rect.top())));
        EXPECT_EQ(delegate->minimap()->firstVisibleLine(), static_cast<qsizetype>(line)) << line;
        EXPECT_EQ(delegate->visibleSourceLineRange().first, static_cast<qsizetype>(line)) << line;
    }
}

// A fraction is a share of the whole document height, not of the scroll range, and names where the
// visible part begins. The bottom screenful therefore cannot be reached exactly, and 1 stops at
// the scroll bar's maximum, as do larger fractions and a NaN.
TEST(MinimapCoordination, ScrubbingTheSourceMovesItAndTheBandTogether)
{
    auto delegate = launchedWith(longDocument(8));
    delegate->setMode(ReaderMode::source);
    settle();
    ReaderTextView* source = delegate->sourceTextView();
    const int maximum = source->verticalScrollBar()->maximum();
    const double height = DocumentPositions::documentHeight(*source);
    const struct {
        const char* name;
        double fraction;
        int expected;
    } cases[] = {
        {"the top", 0, 0},
        {"the middle", 0.5, static_cast<int>(std::lround(0.5 * height))},
        {"the bottom", 1, maximum},
        {"beyond the bottom", 1.5, maximum},
        {"below the top", -0.5, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), maximum},
    };
    for (const auto& c : cases) {
        delegate->scrubMinimap(c.fraction);
        // Read without settling: the view itself must move within the call.
        EXPECT_EQ(offsetOf(source), c.expected) << c.name;
    }

    // Scrubbing to a line's top puts the band's first line on it one step later.
    const std::vector<MinimapLine>& rows = delegate->minimap()->lines();
    const std::size_t line = 75;
    // Dividing a whole pixel by the height lets the scrub multiply and round back to that same
    // pixel.
    delegate->scrubMinimap(std::ceil(rows[line].rect.top()) / height);
    settle();
    EXPECT_EQ(delegate->minimap()->firstVisibleLine(), static_cast<qsizetype>(line));
}

// In preview mode the fraction still refers to the source's height, because the strip's rows are
// measured there. The scroll map turns that place into the matching one in the preview, which need
// not lie at the same fraction of the preview.
TEST(MinimapCoordination, ScrubbingInThePreviewAsksForTheHeadingsPlaceThere)
{
    auto delegate = launchedWith(longDocument(8));
    ASSERT_EQ(delegate->mode(), ReaderMode::preview);
    const std::vector<SourcePreviewMap::Anchor>& anchors = delegate->sourceMap().anchors;
    ASSERT_GE(anchors.size(), 5U);
    // The first heading shares the anchor at the top of the text; anchor 3 is heading 3's.
    const SourcePreviewMap::Anchor& anchor = anchors[3];
    QTextDocument& source = *delegate->sourceTextView()->document();
    QTextDocument& preview = *delegate->textView()->document();
    const double height = DocumentPositions::documentHeight(*delegate->sourceTextView());
    // Anchors are measured from the top of the text, so the document's text top is added before
    // dividing by the full height. The expected preview offset is converted the same way with the
    // preview's own text top.
    const double fraction = (anchor.sourceY + DocumentGeometry::textTop(source)) / height;
    delegate->scrubMinimap(fraction);
    const double expected = anchor.previewY + DocumentGeometry::textTop(preview);
    EXPECT_EQ(offsetOf(delegate->textView()), std::lround(expected));
    EXPECT_EQ(offsetOf(delegate->sourceTextView()), 0);
    settle();
    // The preview's visible part begins at that heading, so the band does too.
    EXPECT_EQ(delegate->minimap()->firstVisibleLine(), delegate->headings()[3].sourceLine - 1);
}

TEST(MinimapCoordination, ScrubbingInTheSplitMovesTheViewTheBandMarks)
{
    auto delegate = launchedWith(longDocument(8));
    delegate->togglePane(ReaderPane::split);
    settle();
    ASSERT_TRUE(delegate->splitVisible());
    ASSERT_TRUE(delegate->textView()->isVisible());
    // Opening the split gives both views new widths and so new line positions; the map and rows
    // are rebuilt to match before anything is scrubbed.
    delegate->rebuildSourceMap();
    delegate->updateMinimap();

    // Source mode: the source view moves, and the band marks its lines.
    delegate->setMode(ReaderMode::source);
    settle();
    delegate->scrubMinimap(0.5);
    settle();
    const int sourceOffset = offsetOf(delegate->sourceTextView());
    EXPECT_GT(sourceOffset, 0);
    const MinimapLineRange sourceBand
        = delegate->minimap()->visibleLineRange(DocumentPositions::visibleRect(*delegate->sourceTextView()));
    EXPECT_EQ(delegate->minimap()->firstVisibleLine(), sourceBand.first);

    // Preview mode (kept while the switch is disabled): the band marks the preview's
    // part, so the preview moves and the source stays.
    delegate->setMode(ReaderMode::preview);
    settle();
    // Starting the preview at the top means that any offset above 0 afterwards comes from the
    // scrub.
    delegate->textView()->verticalScrollBar()->setValue(0);
    delegate->scrubMinimap(0.8);
    settle();
    EXPECT_GT(offsetOf(delegate->textView()), 0);
    EXPECT_EQ(offsetOf(delegate->sourceTextView()), sourceOffset);
    EXPECT_EQ(delegate->minimap()->firstVisibleLine(), delegate->visibleSourceLineRange().first);
    // The second scrub goes further down, 0.8 against 0.5, so a band still following the unmoved
    // source view would fail here.
    EXPECT_GT(delegate->minimap()->firstVisibleLine(), sourceBand.first);
}

} // namespace
