/*
 * Checks the text() and equal() functions that turn compared values into printed form and decide
 * whether they match. text() is exercised on numbers, strings, ranges, UUIDs and enums, and on
 * optionals and vectors around some of them; equal() on strings, optionals and vectors. A small
 * local enum shows what an enum needs in order to be printed.
 */
#include "selftest/ValueText.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {
enum class Fruit { apple, darkCherry };
} // namespace

// text() takes an enum's names from this specialisation. It has to be declared before the first
// text() call on the enum, since specialising a template after its implicit instantiation is
// ill-formed.
template <> struct BorvaneMarkdown::SelfTestValues::EnumName<Fruit> {
    // Written without the leading BorvaneMarkdown, which text() adds: Basket.Fruit and darkCherry
    // become BorvaneMarkdown.Basket.Fruit.darkCherry.
    static constexpr const char* typeName = "Basket.Fruit";
    static QString caseName(Fruit fruit)
    {
        return fruit == Fruit::apple ? QStringLiteral("apple") : QStringLiteral("darkCherry");
    }
};

using namespace BorvaneMarkdown::SelfTestValues;

TEST(ValueText, EveryComparedTypeReadsAsSpecified)
{
    EXPECT_EQ(text(4), QStringLiteral("4"));
    EXPECT_EQ(text(qint64(-1)), QStringLiteral("-1"));
    EXPECT_EQ(text(std::optional<int>(7)), QStringLiteral("Optional(7)"));
    EXPECT_EQ(text(std::optional<int>()), QStringLiteral("nil"));
    EXPECT_EQ(text(std::vector<int>{0, 4, 12}), QStringLiteral("[0, 4, 12]"));
    EXPECT_EQ(text(std::vector<int>{}), QStringLiteral("[]"));
    EXPECT_EQ(text(QStringLiteral("plain text")), QStringLiteral("plain text"));
    EXPECT_EQ(text(std::optional<QString>(QStringLiteral("a\"b\\c\nd\te\u0001"))),
              QStringLiteral("Optional(\"a\\\"b\\\\c\\nd\\te\\u{1}\")"));
    EXPECT_EQ(text(std::optional<QString>()), QStringLiteral("nil"));
    EXPECT_EQ(text(true), QStringLiteral("true"));
    EXPECT_EQ(text(false), QStringLiteral("false"));
    EXPECT_EQ(text(TextRange{4, 9}), QStringLiteral("{4, 9}"));
    const QUuid uuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    // The braces are dropped and the hex digits become upper-case.
    EXPECT_EQ(text(std::optional<QUuid>(uuid)), QStringLiteral("Optional(0F8FAD5B-D9CB-469F-A165-70867728950E)"));
    EXPECT_EQ(text(std::optional<QUuid>()), QStringLiteral("nil"));
    EXPECT_EQ(text(std::optional<Fruit>(Fruit::darkCherry)), QStringLiteral("Optional(BorvaneMarkdown.Basket.Fruit.darkCherry)"));
    EXPECT_EQ(text(std::optional<Fruit>()), QStringLiteral("nil"));
    EXPECT_EQ(text(std::vector<Fruit>{Fruit::apple, Fruit::darkCherry}),
              QStringLiteral("[BorvaneMarkdown.Basket.Fruit.apple, BorvaneMarkdown.Basket.Fruit.darkCherry]"));
}

TEST(ValueText, DoublesUseTheShortestRoundTripForm)
{
    struct Case {
        double value;
        const char* expected;
    };
    // The table straddles both switches to exponent form: 0.0001 and 1e15 stay positional, 0.00001
    // and 1e16 do not. Whole numbers keep ".0", negative zero keeps its sign, and a one-digit
    // exponent is padded to two.
    const Case cases[] = {
        {160, "160.0"},     {0.5, "0.5"},       {0, "0.0"},         {-0.0, "-0.0"},   {-2.25, "-2.25"},
        {0.1, "0.1"},       {1.0 / 3, "0.3333333333333333"},        {0.0001, "0.0001"}, {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"}, {1e15, "1000000000000000.0"},         {1e16, "1e+16"},  {1.25e100, "1.25e+100"},
        {123456.789, "123456.789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(c.value), QString::fromLatin1(c.expected)) << c.expected;
    // Shortest means it reads back as the same double.
    for (double value : {0.1 + 0.2, 2.0 / 3, 1e-300, 12345678.901234567})
        EXPECT_EQ(text(value).toDouble(), value);
}

TEST(ValueText, TextsCompareAsCanonicallyEquivalent)
{
    // One composed code point equals e plus a combining accent, although the strings are 4 and 5
    // UTF-16 units long.
    EXPECT_TRUE(equal(QStringLiteral("caf\u00e9"), QStringLiteral("cafe\u0301")));
    EXPECT_FALSE(equal(QStringLiteral("cafe"), QStringLiteral("caf\u00e9")));
    EXPECT_TRUE(equal(std::optional<QString>(), std::optional<QString>()));
    // A null string inside a filled optional is still a value, so it differs from no value.
    EXPECT_FALSE(equal(std::optional<QString>(QString()), std::optional<QString>()));
    EXPECT_TRUE(equal(std::optional<QString>(QStringLiteral("\u00c5")), std::optional<QString>(QStringLiteral("A\u030a"))));
    EXPECT_TRUE(equal(std::vector<int>{1, 2}, std::vector<int>{1, 2}));
    EXPECT_FALSE(equal(std::vector<int>{1, 2}, std::vector<int>{2, 1}));
}
