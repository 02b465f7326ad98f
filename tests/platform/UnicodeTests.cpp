/*
 * Pins down the text helpers in Unicode with small tables and single checks: where user-perceived
 * characters begin and end, and how white space, hex digits, letters, numbers and canonical
 * equivalence are decided. Positions and lengths count UTF-16 units, so a character outside the
 * BMP takes two. The last test builds texts from awkward pieces and holds graphemeClusters()
 * against a break iterator taken straight from ICU.
 */
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <unicode/ubrk.h>

using namespace BorvaneMarkdown;

TEST(Unicode, GraphemeClustersAreUserPerceivedCharactersInUtf16Units)
{
    // Each expected range is {location, length}. The ZWJ row adds up to 7 as 2 + 2 + 1 + 2 units,
    // and of three regional indicators the first two form {0, 4} and the third stays alone as {4,
    // 2}.
    struct Case {
        QString text;
        std::vector<TextRange> expected;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("ab"), {{0, 1}, {1, 1}}},
        {QStringLiteral("\r\n"), {{0, 2}}},                           // CR LF is one character
        {QStringLiteral("e\u0301x"), {{0, 2}, {2, 1}}},               // a combining accent joins its base
        {QStringLiteral("\U0001F600a"), {{0, 2}, {2, 1}}},            // a surrogate pair
        {QStringLiteral("\U0001F469\U0001F3FD\u200D\U0001F4BB!"), {{0, 7}, {7, 1}}}, // ZWJ sequence
        {QStringLiteral("\U0001F1E9\U0001F1EA\U0001F1EB"), {{0, 4}, {4, 2}}},        // flags pair up
        {QStringLiteral("\u0915\u094D\u0937"), {{0, 3}}},             // a Devanagari conjunct (Unicode 15)
    };
    for (const Case& c : cases)
        EXPECT_EQ(Unicode::graphemeClusters(c.text), c.expected) << c.text.toStdString();
}

TEST(Unicode, HorizontalWhitespaceIsTabAndSpaceSeparatorsOnly)
{
    for (char32_t space : {U' ', U'\t', U'\u00A0', U'\u2003', U'\u3000', U'\u202F'})
        EXPECT_TRUE(Unicode::isHorizontalWhitespace(space)) << std::hex << static_cast<unsigned>(space);
    for (char32_t other : {U'\n', U'\r', U'\v', U'\f', U'\u2028', U'\u2029', U'\u0085', U'\u200B', U'a'})
        EXPECT_FALSE(Unicode::isHorizontalWhitespace(other)) << std::hex << static_cast<unsigned>(other);

    EXPECT_EQ(Unicode::trimmedHorizontalWhitespace(u" \t\u3000#fff\u00A0 "), QStringView(u"#fff"));
    // A line feed is not horizontal white space, so trimming stops at it and the text comes back
    // whole.
    EXPECT_EQ(Unicode::trimmedHorizontalWhitespace(u"#fff\n"), QStringView(u"#fff\n"));
    EXPECT_EQ(Unicode::trimmedHorizontalWhitespace(u" \t "), QStringView(u""));
}

TEST(Unicode, HexDigitCharactersIncludeFullWidthFormsButNotComposites)
{
    for (const char16_t* digit : {u"0", u"9", u"a", u"F", u"\uFF10", u"\uFF19", u"\uFF21", u"\uFF46"})
        EXPECT_TRUE(Unicode::isHexDigitCharacter(digit));
    // The argument must be exactly one character: "12" fails although both digits are valid, and
    // so does "a" with an accent. U+0660 is a decimal digit, but not a hex digit.
    for (const char16_t* other : {u"", u"g", u"G", u"\uFF27", u"\u0660", u"a\u0301", u"12", u"#"})
        EXPECT_FALSE(Unicode::isHexDigitCharacter(other));
}

TEST(Unicode, PropertiesComeFromIcu)
{
    EXPECT_TRUE(Unicode::isAlphabetic(U'\u00E9'));
    EXPECT_TRUE(Unicode::isAlphabetic(U'\u4E2D'));
    EXPECT_FALSE(Unicode::isAlphabetic(U'1'));
    EXPECT_TRUE(Unicode::isNumeric(U'\u0663'));  // Arabic-Indic three
    EXPECT_TRUE(Unicode::isNumeric(U'\u00BD'));  // one half
    EXPECT_FALSE(Unicode::isNumeric(U'x'));
    EXPECT_TRUE(Unicode::isWhitespace(U'\u2028'));
    EXPECT_FALSE(Unicode::isWhitespace(U'\u200B'));
    EXPECT_EQ(Unicode::firstScalar(u"\U0001F600x"), U'\U0001F600');
    EXPECT_EQ(Unicode::firstScalar(u""), 0u);
}

TEST(Unicode, CanonicalEquivalenceComparesComposedAndDecomposedForms)
{
    EXPECT_TRUE(Unicode::canonicallyEquivalent(u"caf\u00E9", u"cafe\u0301"));
    EXPECT_TRUE(Unicode::canonicallyEquivalent(u"", u""));
    EXPECT_FALSE(Unicode::canonicallyEquivalent(u"cafe", u"caf\u00E9"));
    EXPECT_FALSE(Unicode::canonicallyEquivalent(u"\uFB01", u"fi")); // compatibility only, not canonical
}

// The ASCII shortcut must cut exactly where ICU cuts, whatever surrounds it.
TEST(Unicode, GraphemeClustersAgreeWithIcuOnMixedText)
{
    // Neighbouring pieces can merge: a lone CR followed by a lone LF becomes one cluster, U+0301
    // joins the letter before it and U+0600 the one after it. An ASCII letter is thus not always a
    // cluster of its own.
    const QString pieces[] = {QStringLiteral("a"), QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n"),
                              QStringLiteral("\u0301"), QStringLiteral("\u200D"), QStringLiteral("\U0001F469"),
                              QStringLiteral("\U0001F3FD"), QStringLiteral("\U0001F1E9"), QStringLiteral("\u0915\u094D"),
                              QStringLiteral("\u0600"), QStringLiteral("\uFE0F"), QStringLiteral(" "),
                              QStringLiteral("\t"), QStringLiteral("\u00e9"), QString(QChar(0xD800))};
    std::uint32_t seed = 12345;
    // The fixed seed and the unsigned wrap-around give the same texts on every run, so the round
    // number identifies a failing one.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = static_cast<int>(next() % 12);
        for (int k = 0; k < length; ++k)
            text += pieces[next() % std::size(pieces)];
        // Reference: ICU over the whole text, one cluster after another.
        std::vector<TextRange> reference;
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* iterator = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.utf16()),
                                             static_cast<int32_t>(text.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        int32_t start = ubrk_first(iterator);
        for (int32_t end = ubrk_next(iterator); end != UBRK_DONE; end = ubrk_next(iterator)) {
            reference.push_back({start, end - start});
            start = end;
        }
        // Closed before the assertion, because a failing ASSERT_EQ returns from the test at once
        // and would leak the iterator.
        ubrk_close(iterator);
        ASSERT_EQ(Unicode::graphemeClusters(text), reference) << round;
    }
}
