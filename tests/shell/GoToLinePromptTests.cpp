/*
 * Pins down which typed texts count as a line number and what the prompt shows when it opens.
 * lineNumber() takes the text and the number of the last line and returns a number or nothing, so
 * most of the rules are tested without building a dialog. The last test builds a prompt and reads
 * its labels, field and buttons.
 */
#include "shell/GoToLinePrompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

TEST(GoToLinePrompt, ReadsOnlyAPlainDecimalLineNumber)
{
    // The texts are read against a document of 40 lines, so 40 is accepted and 41 is not. Blanks
    // and tabs at the ends are dropped, one plus sign may lead, and the rest must be ASCII digits.
    // A minus sign is refused whatever follows, even in "-0".
    const struct {
        const char* name;
        QString text;
        std::optional<qsizetype> expected;
    } cases[] = {
        {"a number", QStringLiteral("12"), 12},
        {"blanks around it", QStringLiteral("  12  "), 12},
        {"tabs around it", QStringLiteral("\t12\t "), 12},
        {"a plus sign", QStringLiteral("+12"), 12},
        {"leading zeros", QStringLiteral("007"), 7},
        {"the first line", QStringLiteral("1"), 1},
        {"the last line", QStringLiteral("40"), 40},
        {"past the last line", QStringLiteral("41"), std::nullopt},
        {"zero", QStringLiteral("0"), std::nullopt},
        {"a minus sign", QStringLiteral("-3"), std::nullopt},
        {"minus zero", QStringLiteral("-0"), std::nullopt},
        {"trailing letters", QStringLiteral("12a"), std::nullopt},
        {"a decimal", QStringLiteral("1.5"), std::nullopt},
        {"two signs", QStringLiteral("+-2"), std::nullopt},
        {"a doubled plus", QStringLiteral("++2"), std::nullopt},
        {"a sign alone", QStringLiteral("+"), std::nullopt},
        {"a blank between sign and digits", QStringLiteral("+ 2"), std::nullopt},
        {"a blank inside", QStringLiteral("1 2"), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"only blanks", QStringLiteral(" \t "), std::nullopt},
        {"a line break is not trimmed", QStringLiteral("12\n"), std::nullopt},
        {"a no-break space is not trimmed", QStringLiteral("\u00a012"), std::nullopt},
        {"full-width digits", QStringLiteral("\uff11\uff12"), std::nullopt},
        {"Arabic-Indic digits", QStringLiteral("\u0661\u0662"), std::nullopt},
        {"hexadecimal", QStringLiteral("0x1f"), std::nullopt},
        {"overflow", QStringLiteral("99999999999999999999999"), std::nullopt},
        {"the largest 64-bit number", QStringLiteral("9223372036854775807"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GoToLinePrompt::lineNumber(c.text, 40), c.expected) << c.name;
}

TEST(GoToLinePrompt, AcceptsTheLargestNumberOfAHugeDocument)
{
    // With a 64-bit qsizetype this is 9223372036854775807, the first text below. The second is one
    // higher and must give nothing instead of wrapping round to a negative number.
    const qsizetype huge = std::numeric_limits<qsizetype>::max();
    EXPECT_EQ(GoToLinePrompt::lineNumber(QStringLiteral("9223372036854775807"), huge), huge);
    EXPECT_EQ(GoToLinePrompt::lineNumber(QStringLiteral("9223372036854775808"), huge), std::nullopt);
}

TEST(GoToLinePrompt, AsksWithItsTextsAndAnEmptyField)
{
    // The 3 is the last line and comes back as the upper bound in the informative text.
    GoToLinePrompt prompt(3);
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Go to Line"));
    EXPECT_EQ(prompt.messageLabel()->text(), QStringLiteral("Go to Line"));
    EXPECT_EQ(prompt.informativeLabel()->text(), QStringLiteral("Enter a line number between 1 and 3."));
    EXPECT_EQ(prompt.messageLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(prompt.field()->text(), QString());
    EXPECT_EQ(prompt.field()->size(), QSize(120, 24));
    EXPECT_EQ(prompt.goButton()->text(), QStringLiteral("Go"));
    EXPECT_EQ(prompt.cancelButton()->text(), QStringLiteral("Cancel"));
    // As the default button, Go is what the Enter key presses while the field has the focus.
    EXPECT_TRUE(prompt.goButton()->isDefault());
}

} // namespace
