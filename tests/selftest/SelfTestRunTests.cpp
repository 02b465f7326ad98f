/*
 * Drives the self-test recorder against an in-memory list of lines and compares its output, counts
 * and exit status literally. A CapturedRun supplies the run, an Activation makes it the current
 * one for a scope, and the static SelfTest functions, which take no run argument, record into
 * whichever run is current. The later tests call the colour group, the contrast helpers and the
 * theme folder lookup directly.
 */
#include "selftest/SelfTest.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// The run's sink captures this, so a CapturedRun must stay where it was built: a copy would still
// append to the original's list. lines is declared before run, so it is constructed first and
// destroyed last, and the sink has a live list for as long as the run exists.
struct CapturedRun {
    QStringList lines;
    SelfTestRun run{[this](const QString& line) { lines.append(line); }};
};

const QString rule(60, u'=');

} // namespace

TEST(SelfTestRun, PassingRunPrintsTitleRulesAndPassSummary)
{
    CapturedRun captured;
    {
        SelfTestRun::Activation activation(captured.run);
        // begin() prints the title and the first rule; a run that skips it, as in the next test,
        // starts straight with its first result.
        captured.run.begin();
        SelfTest::heading(QStringLiteral("Group"));
        SelfTest::check(QStringLiteral("first"), true);
        SelfTest::checkEqual(QStringLiteral("second"), 4, 4);
        // An info line is printed but not counted, so the summary says 3 checks for the four lines
        // under the heading.
        SelfTest::info(QStringLiteral("rendered 10 UTF-8 bytes in 0.001 seconds"));
        SelfTest::checkEqual(QStringLiteral("absent"), std::optional<QString>(), std::optional<QString>());
        EXPECT_EQ(captured.run.finish(), 0);
    }
    EXPECT_EQ(captured.lines, (QStringList{
                                  QStringLiteral("Borvane Markdown self-test"),
                                  rule,
                                  QString(),
                                  QStringLiteral("Group"),
                                  QStringLiteral("  ok    first"),
                                  QStringLiteral("  ok    second"),
                                  QStringLiteral("  info  rendered 10 UTF-8 bytes in 0.001 seconds"),
                                  QStringLiteral("  ok    absent"),
                                  rule,
                                  QStringLiteral("PASS \u2014 3 checks"),
                              }));
}

TEST(SelfTestRun, FailingChecksPrintFailLinesAndStatusOne)
{
    CapturedRun captured;
    {
        SelfTestRun::Activation activation(captured.run);
        SelfTest::check(QStringLiteral("broken"), false);
        // The value under test comes before the expected one: "a" then "b" reads as expected b,
        // got a.
        SelfTest::checkEqual(QStringLiteral("strings"), QStringLiteral("a"), QStringLiteral("b"));
        SelfTest::checkEqual(QStringLiteral("optional"), std::optional<QString>(QStringLiteral("x")), std::nullopt);
        SelfTest::check(QStringLiteral("fine"), true);
        EXPECT_EQ(captured.run.finish(), 1);
    }
    EXPECT_EQ(captured.run.checks(), 4);
    EXPECT_EQ(captured.run.failures(), 3);
    EXPECT_EQ(captured.lines, (QStringList{
                                  QStringLiteral("  FAIL  broken"),
                                  QStringLiteral("  FAIL  strings \u2014 expected b, got a"),
                                  QStringLiteral("  FAIL  optional \u2014 expected nil, got Optional(\"x\")"),
                                  QStringLiteral("  ok    fine"),
                                  rule,
                                  QStringLiteral("FAIL \u2014 3 of 4 checks failed"),
                              }));
}

TEST(SelfTestRun, RecordingOutsideARunDoesNothingAndActivationsNest)
{
    SelfTest::check(QStringLiteral("nowhere"), false); // no run: must not crash
    CapturedRun outer;
    CapturedRun inner;
    SelfTestRun::Activation outerActivation(outer.run);
    {
        SelfTestRun::Activation innerActivation(inner.run);
        SelfTest::check(QStringLiteral("inner"), true);
    }
    // The end of the inner activation has made the outer run current again, so this failure goes
    // to outer and the inner list stays at one line.
    SelfTest::check(QStringLiteral("outer"), false);
    EXPECT_EQ(inner.lines, QStringList{QStringLiteral("  ok    inner")});
    EXPECT_EQ(outer.lines, QStringList{QStringLiteral("  FAIL  outer")});
}

TEST(SelfTestGroups, ColorParsingGroupPassesWithItsChecksInOrder)
{
    CapturedRun captured;
    {
        SelfTestRun::Activation activation(captured.run);
        SelfTest::testColorParsing();
    }
    // begin() and finish() are not called, so the list holds just the group: a blank line, the
    // heading and ten checks.
    EXPECT_EQ(captured.run.failures(), 0);
    EXPECT_EQ(captured.lines, (QStringList{
                                  QString(),
                                  QStringLiteral("Color parsing (RGBA hex)"),
                                  QStringLiteral("  ok    8-digit hex parses"),
                                  QStringLiteral("  ok    R of #66ADE64D"),
                                  QStringLiteral("  ok    G of #66ADE64D"),
                                  QStringLiteral("  ok    B of #66ADE64D"),
                                  QStringLiteral("  ok    A of #66ADE64D"),
                                  QStringLiteral("  ok    6-digit hex parses"),
                                  QStringLiteral("  ok    R of #2E3440"),
                                  QStringLiteral("  ok    alpha of #2E3440"),
                                  QStringLiteral("  ok    invalid hex rejected"),
                                  QStringLiteral("  ok    nil rejected"),
                              }));
}

TEST(SelfTestHelpers, LuminanceAndReadabilityFollowTheContrastDefinition)
{
    EXPECT_DOUBLE_EQ(SelfTest::luminance(Color::white(1)), 1.0);
    EXPECT_DOUBLE_EQ(SelfTest::luminance(Color::white(0)), 0.0);
    // Channels are linearised before weighting: ((0.5 + 0.055) / 1.055)^2.4 is about 0.21404, and
    // for a grey the weights add up to 1.
    EXPECT_NEAR(SelfTest::luminance(Color::sRGB(0.5, 0.5, 0.5)), 0.21404, 1e-5);
    EXPECT_DOUBLE_EQ(SelfTest::luminance(Color::sRGB(0.04045, 0, 0)), 0.2126 * 0.04045 / 12.92); // threshold: linear side
    EXPECT_DOUBLE_EQ(SelfTest::luminance(Color::sRGB(1, 1, 1, 0)), 1.0);                     // alpha ignored
    EXPECT_TRUE(SelfTest::isReadable(Color::white(0), Color::white(1)));
    EXPECT_TRUE(SelfTest::isReadable(Color::white(1), Color::white(0))); // either order
    // #767676 on white is just above 4.5, #777777 just below.
    EXPECT_TRUE(SelfTest::isReadable(Color::white(0x76 / 255.0), Color::white(1)));
    // The ratio is (1 + 0.05) / (L + 0.05), with L the grey's luminance: about 4.54 for 0x76 and
    // 4.48 for 0x77, so a single 8-bit step crosses the limit.
    EXPECT_FALSE(SelfTest::isReadable(Color::white(0x77 / 255.0), Color::white(1)));
}

TEST(SelfTestHelpers, BundledThemesDirectoryFindsTheResourceThemes)
{
    const std::optional<QString> folder = SelfTest::bundledThemesDirectory();
    // Has to stop the test on an empty result, because the next line dereferences it.
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->endsWith(QStringLiteral("/Resources/Themes")));
}
