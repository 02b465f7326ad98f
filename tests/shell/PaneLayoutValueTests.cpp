/*
 * Checks which pane widths PaneLayout remembers and where it puts the divider of the source pane.
 * The first table replays lists of drags and placements on a fresh layout and compares the three
 * widths left at the end. The second looks at what a placement returns, which the first throws
 * away.
 */
#include "shell/PaneLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace BorvaneMarkdown;

namespace {

// Compared exactly, without a tolerance; the expected widths are whole numbers, which a double
// holds exactly.
struct Widths {
    double directory;
    double sidebar;
    double sourcePane;
    bool operator==(const Widths&) const = default;
};

// GoogleTest finds this overload through the namespace of Widths, so the two must stay together;
// without it a failure prints raw bytes.
void PrintTo(const Widths& widths, std::ostream* stream)
{
    *stream << "{" << widths.directory << ", " << widths.sidebar << ", " << widths.sourcePane << "}";
}

Widths widthsOf(const PaneLayout& layout)
{
    return {layout.directoryWidth(), layout.sidebarWidth(), layout.sourcePaneWidth()};
}

using Event = std::function<void(PaneLayout&)>;

Event mainDrag(double directory, double outline)
{
    // Captured by value, because the event runs after these parameters are gone.
    return [=](PaneLayout& layout) { layout.mainSplitDragged(directory, outline); };
}

Event sourceDrag(double source)
{
    return [=](PaneLayout& layout) { layout.documentSplitDragged(source); };
}

Event placeIn(double splitWidth)
{
    return [=](PaneLayout& layout) { (void)layout.placeSourceDivider(splitWidth); };
}

struct EventsCase {
    const char* name;
    std::vector<Event> events;
    Widths expected;
};

} // namespace

TEST(PaneLayoutValue, RemembersOnlyWhatTheUserChose)
{
    // A width dragged to 0 or 1 is not remembered. In a split wider than 320 a placement leaves at
    // least 160 on either side, so 700 in a split of 800 becomes 640, and that replaces the
    // remembered 700.
    const EventsCase cases[] = {
        {"nothing happened", {}, {200, 220, 0}},
        {"a drag of the main split", {mainDrag(260, 300)}, {260, 300, 0}},
        {"a listing dragged shut keeps its width", {mainDrag(0, 480)}, {200, 480, 0}},
        {"a hidden outline keeps its width", {mainDrag(180, 1)}, {180, 220, 0}},
        {"the last drag wins", {mainDrag(260, 300), mainDrag(240, 0)}, {240, 300, 0}},
        {"a drag of the split's divider", {sourceDrag(700)}, {200, 220, 700}},
        {"a split divider dragged to nothing keeps the width", {sourceDrag(700), sourceDrag(0)}, {200, 220, 700}},
        {"the first placement takes the middle", {placeIn(1000)}, {200, 220, 500}},
        {"placing again keeps a dragged width", {sourceDrag(700), placeIn(1000), placeIn(1000)}, {200, 220, 700}},
        {"a placement in a narrower split clamps it", {sourceDrag(700), placeIn(800)}, {200, 220, 640}},
        {"a split of 320 or less is halved", {sourceDrag(700), placeIn(300)}, {200, 220, 150}},
        {"a split of 200 or less changes nothing", {sourceDrag(700), placeIn(180)}, {200, 220, 700}},
        {"placing never touches the main split", {mainDrag(260, 300), placeIn(900)}, {260, 300, 450}},
    };
    for (const EventsCase& c : cases) {
        PaneLayout layout;
        for (const Event& event : c.events)
            event(layout);
        EXPECT_EQ(widthsOf(layout), c.expected) << c.name;
    }
}

TEST(PaneLayoutValue, PlacingTheDividerAnswersWhereItGoes)
{
    struct Case {
        double remembered; // 0: nothing dragged
        double splitWidth;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {0, 900, 450},
        {100, 900, 160},
        {850, 900, 740},
        {300, 900, 300},
        {250, 300, 150},
        {300, 200, std::nullopt},
    };
    for (const Case& c : cases) {
        PaneLayout layout;
        // A remembered 0 goes through the same call as the others, relying on a drag to 0 being
        // ignored, so that row still gets the half, 450.
        layout.documentSplitDragged(c.remembered);
        EXPECT_EQ(layout.placeSourceDivider(c.splitWidth), c.expected)
            << "remembered " << c.remembered << " in " << c.splitWidth;
    }
}
