/*
 * Runs the window-component self-test groups through captured runs. A parameterised test applies
 * the same rules to eight groups: no failures, an exact count, and a blank line plus heading
 * before the checks. The tests after it look at individual check names and at how a list of panes
 * is printed when it does not match.
 */
#include "selftest/ReaderPaneValueText.h"
#include "selftest/SelfTest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// checks is the exact number the group records, so adding or removing a check in a group means
// changing its number in the list below.
struct GroupCase {
    const char* heading;
    void (*group)();
    int checks;
};

class WindowComponentGroups : public ::testing::TestWithParam<GroupCase> { };

TEST_P(WindowComponentGroups, EveryCheckPasses)
{
    QStringList lines;
    SelfTestRun run([&lines](const QString& line) { lines.append(line); });
    {
        SelfTestRun::Activation activation(run);
        GetParam().group();
    }
    EXPECT_EQ(run.failures(), 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(run.checks(), GetParam().checks);
    // Stops the test when the output is too short for the two indexed reads that follow.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QString::fromUtf8(GetParam().heading));
    // One line per check plus the blank line and the heading: 17 checks give 19 lines. A group
    // that also printed an info line would fail here.
    EXPECT_EQ(lines.size(), GetParam().checks + 2);
}

INSTANTIATE_TEST_SUITE_P(Groups, WindowComponentGroups,
    ::testing::Values(GroupCase{"Minimap model", SelfTest::testMinimapModel, 17},
        GroupCase{"Heading sidebar layout", SelfTest::testHeadingSidebar, 28},
        GroupCase{"Tab bar", SelfTest::testTabBar, 5}, GroupCase{"Status bar", SelfTest::testStatusBar, 6},
        GroupCase{"Pane controls", SelfTest::testPaneControls, 8},
        GroupCase{"Document divider", SelfTest::testDocumentDivider, 14},
        GroupCase{"Minimap grip", SelfTest::testMinimapGrip, 5},
        GroupCase{"Zoom control", SelfTest::testZoomControl, 3}),
    [](const ::testing::TestParamInfo<GroupCase>& info) {
        // GoogleTest wants names of letters, digits and underscores, so the spaces are dropped:
        // "Tab bar" becomes Tabbar. Headings must still differ from each other after that.
        std::string name;
        for (const char* c = info.param.heading; *c; ++c) {
            // The cast matters because isalnum is undefined for negative values other than EOF,
            // which a plain char may hold.
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        }
        return name;
    });

TEST(WindowComponentGroups, HeadingSidebarNamesRunOverWidthsThenHeadings)
{
    QStringList lines;
    SelfTestRun run([&lines](const QString& line) { lines.append(line); });
    {
        SelfTestRun::Activation activation(run);
        SelfTest::testHeadingSidebar();
    }
    // 28 checks plus the blank line and heading. After the first check the results come in blocks
    // of nine per width: 140pt from index 3, 220pt from index 12, and 340pt ending at index 29.
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines[2], QStringLiteral("  ok    long headings grow taller in a narrow sidebar"));
    EXPECT_EQ(lines[3], QStringLiteral("  ok    140pt level 1 keeps the complete heading"));
    EXPECT_EQ(lines[6], QStringLiteral("  ok    140pt level 3 keeps the complete heading"));
    EXPECT_EQ(lines[12], QStringLiteral("  ok    220pt level 1 keeps the complete heading"));
    EXPECT_EQ(lines[29], QStringLiteral("  ok    340pt level 6 row fits all wrapped text"));
}

TEST(WindowComponentGroups, PaneAndDividerCheckNames)
{
    QStringList lines;
    SelfTestRun run([&lines](const QString& line) { lines.append(line); });
    {
        SelfTestRun::Activation activation(run);
        SelfTest::testPaneControls();
        SelfTest::testDocumentDivider();
    }
    // Both groups share one run, so names are searched for rather than read at fixed positions.
    EXPECT_TRUE(lines.contains(QStringLiteral("  ok    the minimap symbol 'sidebar.squares.right' resolves")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  ok    the source pane has room in a 400 point area")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  ok    the preview pane has room in a 2400 point area")));
}

TEST(WindowComponentGroups, AFailedPaneListCheckPrintsEveryPaneQualified)
{
    QStringList lines;
    SelfTestRun run([&lines](const QString& line) { lines.append(line); });
    {
        SelfTestRun::Activation activation(run);
        SelfTest::checkEqual(QStringLiteral("panes"), std::vector<ReaderPane>{ReaderPane::directory},
            std::vector<ReaderPane>{ReaderPane::contents, ReaderPane::split, ReaderPane::preview});
        // Two empty lists are equal, so this passes and prints no values.
        SelfTest::checkEqual(QStringLiteral("none"), std::vector<ReaderPane>{}, std::vector<ReaderPane>{});
    }
    EXPECT_EQ(lines,
        (QStringList{
            QStringLiteral("  FAIL  panes \u2014 expected [BorvaneMarkdown.ReaderPane.contents, "
                           "BorvaneMarkdown.ReaderPane.split, BorvaneMarkdown.ReaderPane.preview], "
                           "got [BorvaneMarkdown.ReaderPane.directory]"),
            QStringLiteral("  ok    none"),
        }));
}

} // namespace
