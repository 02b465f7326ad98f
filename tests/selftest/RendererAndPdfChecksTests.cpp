/*
 * Runs the scroll sync, README and PDF export groups of the self-test and checks their counts,
 * selected lines and leftovers. One template helper takes the group as an argument and returns
 * what was recorded, so each test differs only in the group and its expectations. The failing
 * export also changes TMPDIR around the run and compares the working directory before and after,
 * to show that no file lands there instead.
 */
#include "selftest/SelfTest.h"

#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

struct CapturedRun {
    QStringList lines;
    SelfTestRun run{[this](const QString& line) { lines.append(line); }};
};

// Takes the group as a callable without arguments, so a SelfTest function can be passed by name.
template <typename Group> CapturedRun runGroup(Group group)
{
    CapturedRun captured;
    SelfTestRun::Activation activation(captured.run);
    group();
    return captured;
}

// Reads the folder anew on each call, so it must be called after the group has finished to say
// anything about leftovers.
QStringList scratchItems()
{
    return QDir::temp().entryList({QStringLiteral("borvane-selftest-*")}, QDir::AllEntries | QDir::Hidden);
}

TEST(RendererChecks, ScrollSyncRecordsItsFourteenChecks)
{
    const CapturedRun captured = runGroup(SelfTest::testScrollSync);
    EXPECT_EQ(captured.run.checks(), 14);
    EXPECT_EQ(captured.run.failures(), 0) << captured.lines.join(u'\n').toStdString();
    // Guards the index below: a group that printed nothing would otherwise be read past its end.
    ASSERT_GE(captured.lines.size(), 2);
    EXPECT_EQ(captured.lines[1], QStringLiteral("Source / preview map"));
}

TEST(RendererChecks, ReadmeRendersTheGuideAndTimesTheLargeDocument)
{
    const CapturedRun captured = runGroup(SelfTest::testReadme);
    EXPECT_EQ(captured.run.checks(), 6);
    EXPECT_EQ(captured.run.failures(), 0) << captured.lines.join(u'\n').toStdString();
    // The info line closes the group and is no check.
    ASSERT_FALSE(captured.lines.isEmpty());
    // Only the byte count is captured. The time differs between runs, so its form is checked, with
    // three decimals, but not its value.
    const QRegularExpression info(QStringLiteral("^  info  rendered (\\d+) UTF-8 bytes in \\d+\\.\\d{3} seconds$"));
    const QRegularExpressionMatch match = info.match(captured.lines.last());
    ASSERT_TRUE(match.hasMatch()) << captured.lines.last().toStdString();
    // The first heading, 2,500 paragraphs of 96 bytes, the last section.
    EXPECT_EQ(match.captured(1).toInt(), 18 + 2500 * 96 + 34);
}

TEST(PdfChecks, ExportAndReadBackPassWithoutAHeadingAndLeaveNothing)
{
    const CapturedRun captured = runGroup(SelfTest::testPDFExport);
    EXPECT_EQ(captured.run.checks(), 7);
    EXPECT_EQ(captured.run.failures(), 0) << captured.lines.join(u'\n').toStdString();
    // Seven lines for seven checks leave no room for a blank line or a heading, unlike the other
    // groups tested here.
    EXPECT_EQ(captured.lines.size(), 7);
    EXPECT_EQ(captured.lines.first(), QStringLiteral("  ok    PDF export writes a file"));
    EXPECT_EQ(captured.lines.last(), QStringLiteral("  ok    PDF export suggests a file name"));
    EXPECT_TRUE(scratchItems().isEmpty()) << scratchItems().join(u' ').toStdString();
}

TEST(PdfChecks, AnExportThatFailsEndsTheGroupWithOneFailure)
{
    // Taken before the run, so files that were already in the working directory do not count
    // against the export.
    const QStringList here = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QByteArray temporary = qgetenv("TMPDIR");
    // The parent folder is missing as well, so nothing can be created directly under this path.
    qputenv("TMPDIR", (TestSupport::scratchHome() + QStringLiteral("/missing/tmp")).toLocal8Bit());
    const CapturedRun captured = runGroup(SelfTest::testPDFExport);
    qputenv("TMPDIR", temporary);
    EXPECT_EQ(captured.run.checks(), 1);
    EXPECT_EQ(captured.run.failures(), 1);
    // The whole report is this one line, which shows that the group stops and does not go on to
    // checks that need the exported file.
    EXPECT_EQ(captured.lines, QStringList{QStringLiteral("  FAIL  PDF export succeeds")});
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), here);
}

} // namespace
