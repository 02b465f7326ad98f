/*
 * Runs the editing and saving group of the self-test and compares its report with the expected
 * lines. The first test fixes the full report for a normal run; the second points TMPDIR at a
 * plain file, so that saving cannot work, and looks at how the first lines change. Both go through
 * one helper that activates a fresh recorder, runs the group and hands back the lines with the
 * counts.
 */
#include "selftest/SelfTest.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

struct CapturedRun {
    QStringList lines;
    SelfTestRun run{[this](const QString& line) { lines.append(line); }};
};

// The recorder has to be active before the group starts, since the group takes no argument that
// would tell it where to report.
CapturedRun runEditingAndSaving()
{
    CapturedRun captured;
    SelfTestRun::Activation activation(captured.run);
    SelfTest::testEditingAndSaving();
    return captured;
}

TEST(EditingChecks, RecordTheirFourteenChecksInOrderAndLeaveNothing)
{
    const CapturedRun captured = runEditingAndSaving();
    EXPECT_EQ(captured.run.checks(), 14);
    EXPECT_EQ(captured.run.failures(), 0) << captured.lines.join(u'\n').toStdString();
    // The list holds the whole report, so an added, renamed or moved check fails the comparison
    // even when the count stays at 14. A blank line and the heading come before the checks.
    const QStringList expected{
        QString(),
        QStringLiteral("Editing and saving"),
        QStringLiteral("  ok    a saved document reads back the same"),
        QStringLiteral("  ok    a document can be saved"),
        QStringLiteral("  ok    a save that cannot happen is reported"),
        QStringLiteral("  ok    a file inside the app is the app's own"),
        QStringLiteral("  ok    a file outside the app is not the app's own"),
        QStringLiteral("  ok    the about panel names the site"),
        QStringLiteral("  ok    the about panel links to the site"),
        QStringLiteral("  ok    the source takes typing"),
        QStringLiteral("  ok    the preview takes no typing"),
        QStringLiteral("  ok    the source does not swallow the navigation keys"),
        QStringLiteral("  ok    the preview swallows the navigation keys"),
        QStringLiteral("  ok    restyling keeps the text"),
        QStringLiteral("  ok    restyling keeps the caret"),
        QStringLiteral("  ok    restyling colours the heading"),
    };
    EXPECT_EQ(captured.lines, expected);
    EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("borvane-selftest-*")}, QDir::AllEntries).isEmpty());
}

// The total stays at 14 although the read-back line is gone: a second "can be saved" line takes
// its place, and both of those fail.
TEST(EditingChecks, AFailedSaveShowsTwoFailLinesAndNoReadBack)
{
    // The temporary "folder" is a file, so no scratch folder can be made in it.
    const QString blocker = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("TMPDIR", blocker.toLocal8Bit());
    // Makes sure that Qt picked up the new value; otherwise the group would save normally and the
    // failures expected below would have no cause.
    ASSERT_EQ(QDir::tempPath(), blocker);

    const CapturedRun captured = runEditingAndSaving();
    EXPECT_EQ(captured.run.checks(), 14);
    EXPECT_EQ(captured.run.failures(), 2);
    // Indexes up to 4 are read below, so at least five lines must be there.
    ASSERT_GE(captured.lines.size(), 5);
    EXPECT_EQ(captured.lines[2], QStringLiteral("  FAIL  a document can be saved"));
    EXPECT_EQ(captured.lines[3], QStringLiteral("  FAIL  a document can be saved"));
    EXPECT_EQ(captured.lines[4], QStringLiteral("  ok    a save that cannot happen is reported"));
    // Searching the joined text finds the words in any line, whether it passed or failed.
    EXPECT_FALSE(captured.lines.join(u'\n').contains(QStringLiteral("reads back")));
}

} // namespace
