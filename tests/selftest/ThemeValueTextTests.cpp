/*
 * Feeds optional Theme::Appearance values through checkEqual and compares the printed lines, which
 * pins how an appearance reads in a failure message: its full qualified name inside Optional(...),
 * or nil when absent.
 */
#include "selftest/SelfTest.h"
#include "selftest/ThemeValueText.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

TEST(ThemeValueText, AppearancesPrintWithTheirQualifiedName)
{
    QStringList lines;
    SelfTestRun run([&](const QString& line) { lines.append(line); });
    {
        SelfTestRun::Activation activation(run);
        using Optional = std::optional<Theme::Appearance>;
        // Equal values print just the label, so the qualified name shows up in the failure lines
        // alone.
        SelfTest::checkEqual(QStringLiteral("same"), Optional(Theme::Appearance::dark), Optional(Theme::Appearance::dark));
        SelfTest::checkEqual(QStringLiteral("differs"), Optional(Theme::Appearance::light),
                             Optional(Theme::Appearance::dark));
        // An empty optional against a filled one is a mismatch, not a skipped comparison.
        SelfTest::checkEqual(QStringLiteral("absent"), Optional(), Optional(Theme::Appearance::light));
    }
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("  ok    same"),
                         QStringLiteral("  FAIL  differs \u2014 expected Optional(BorvaneMarkdown.Theme.Appearance.dark), "
                                        "got Optional(BorvaneMarkdown.Theme.Appearance.light)"),
                         QStringLiteral("  FAIL  absent \u2014 expected Optional(BorvaneMarkdown.Theme.Appearance.light), "
                                        "got nil"),
                     }));
}
