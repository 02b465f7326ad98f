/*
 * Runs the source-styling and syntax-highlighting self-test groups in a captured run and requires
 * them to pass. The first group is compared line by line, the second by its count and its last
 * three lines.
 */
#include "selftest/SelfTest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

struct CapturedRun {
    QStringList lines;
    SelfTestRun run{[this](const QString& line) { lines.append(line); }};
};

} // namespace

TEST(SourceStylingChecks, TheSourceGroupRecordsItsEightChecksInOrderAndPasses)
{
    CapturedRun captured;
    {
        SelfTestRun::Activation activation(captured.run);
        SelfTest::testSourceStyler();
    }
    EXPECT_EQ(captured.run.checks(), 8);
    // The joined output is attached to the assertion, so a failure shows which check broke rather
    // than a bare count.
    EXPECT_EQ(captured.run.failures(), 0) << captured.lines.join(u'\n').toStdString();
    EXPECT_EQ(captured.lines,
        (QStringList{
            QString(),
            QStringLiteral("Source styling"),
            QStringLiteral("  ok    styling keeps every character"),
            QStringLiteral("  ok    heading takes the heading colour"),
            QStringLiteral("  ok    quote takes the blockquote colour"),
            QStringLiteral("  ok    link takes the link colour"),
            QStringLiteral("  ok    inline code takes the code colour"),
            QStringLiteral("  ok    fenced code keyword takes the syntax keyword colour"),
            QStringLiteral("  ok    a fence with no language takes the code colour"),
            QStringLiteral("  ok    bold text uses a bold face"),
        }));
}

TEST(SourceStylingChecks, TheSyntaxGroupHasItsSourceChecksAroundTheRendererOne)
{
    CapturedRun captured;
    {
        SelfTestRun::Activation activation(captured.run);
        SelfTest::testSyntaxHighlighting();
    }
    // The total also fixes how many checks come before the three compared below: 16 - 3 = 13,
    // whose names are left open here.
    EXPECT_EQ(captured.run.checks(), 16);
    EXPECT_EQ(captured.run.failures(), 0) << captured.lines.join(u'\n').toStdString();
    // Taken from the end, so renaming or reordering earlier checks leaves this comparison alone.
    EXPECT_EQ(captured.lines.mid(captured.lines.size() - 3),
        (QStringList{
            QStringLiteral("  ok    the source view colours a keyword"),
            QStringLiteral("  ok    the rendered view colours a number"),
            QStringLiteral("  ok    a fence with no language keeps the code colour"),
        }));
}
