/*
 * Checks a string that carries its attributes as runs, each a range of text with one set of
 * attributes. The tests build small texts from two helpers, change or cut them, and read the
 * result back as runs or as the attributes at one position. Throughout, neighbouring runs with
 * equal attributes are expected to be one run, and ranges are written as a start and a length.
 */
#include "platform/AttributedString.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

// Sets the foreground and no font, while bold() sets a font and no foreground, so merging the two
// shows whether a field that was not set leaves the old value alone.
TextAttributes coloured(double red)
{
    TextAttributes attributes;
    attributes.foreground = Color::sRGB(red, 0, 0);
    return attributes;
}

TextAttributes bold()
{
    TextAttributes attributes;
    attributes.font = Font::boldSystem(15);
    return attributes;
}

} // namespace

TEST(AttributedString, AppendMergesEqualNeighboursAndKeepsDistinctRuns)
{
    AttributedString text;
    text.append(QStringLiteral("ab"), coloured(1));
    text.append(QStringLiteral("cd"), coloured(1));
    // Appending nothing moves no position: the next run must still start at 4 and cover ef alone.
    text.append(QStringLiteral(""), coloured(0.5));
    text.append(QStringLiteral("ef"), coloured(0.5));
    ASSERT_EQ(text.string(), QStringLiteral("abcdef"));
    const auto runs = text.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].range, (TextRange{0, 4}));
    EXPECT_EQ(runs[1].range, (TextRange{4, 2}));
}

TEST(AttributedString, AddAttributesSplitsRunsAndMergesOnlySetFields)
{
    AttributedString text(QStringLiteral("hello world"), coloured(1));
    // Bold covers offsets 3 to 7 and cuts the single run into 0 to 2, 3 to 7 and 8 to 10.
    text.addAttributes({3, 5}, bold());
    TextRange effective;
    // Position 4 lies inside the bold run, yet the effective range reports the run from its start
    // at 3, not from the position asked for.
    const TextAttributes& middle = text.attributes(4, &effective);
    EXPECT_EQ(effective, (TextRange{3, 5}));
    ASSERT_TRUE(middle.font.has_value());
    EXPECT_TRUE(middle.font->isBold());
    EXPECT_EQ(middle.foreground, Color::sRGB(1, 0, 0)); // kept, not replaced
    EXPECT_FALSE(text.attributes(2).font.has_value());
    EXPECT_FALSE(text.attributes(8).font.has_value());
    EXPECT_EQ(text.runs().size(), 3u);
}

TEST(AttributedString, SetAttributesReplacesAndRecoalesces)
{
    AttributedString text(QStringLiteral("abcdef"), coloured(1));
    text.addAttributes({2, 2}, bold());
    ASSERT_EQ(text.runs().size(), 3u);
    // Replacing drops the font, as coloured(1) has none. The runs {0, 2}, {2, 2} and {4, 2} are
    // then equal and must join into {0, 6}.
    text.setAttributes({2, 2}, coloured(1)); // back to what its neighbours have
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_EQ(text.runs()[0].range, (TextRange{0, 6}));
}

TEST(AttributedString, RangesAreClippedToTheText)
{
    AttributedString text(QStringLiteral("abc"), coloured(1));
    // Seven characters from -5 end before offset 2, so the clipped range is {0, 2} and the last
    // letter stays as it was.
    text.addAttributes({-5, 7}, bold());      // covers 0..2
    text.addAttributes({10, 4}, coloured(0)); // outside: nothing
    EXPECT_TRUE(text.attributes(0).font.has_value());
    EXPECT_TRUE(text.attributes(1).font.has_value());
    EXPECT_FALSE(text.attributes(2).font.has_value());
    EXPECT_EQ(text.attributes(2).foreground, Color::sRGB(1, 0, 0));
    // Starts with a range that cannot be the answer, so the check shows that it is written even at
    // the end of the text, where there is no character to describe.
    TextRange effective{9, 9};
    EXPECT_EQ(text.attributes(3, &effective), TextAttributes());
    EXPECT_EQ(effective, (TextRange{3, 0}));
}

TEST(AttributedString, SubstringKeepsRunsRelativeToItsStart)
{
    AttributedString text;
    text.append(QStringLiteral("aaa"), coloured(1));
    text.append(QStringLiteral("bbb"), bold());
    // Takes the last a and the first two b, so the run boundary at 3 in the source becomes 1 in
    // the copy.
    const AttributedString middle = text.substring({2, 3});
    EXPECT_EQ(middle.string(), QStringLiteral("abb"));
    const auto runs = middle.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].range, (TextRange{0, 1}));
    EXPECT_EQ(runs[1].range, (TextRange{1, 2}));
    EXPECT_TRUE(runs[1].attributes.font.has_value());
}

TEST(AttributedString, AppendingAnotherStringShiftsItsRuns)
{
    AttributedString first(QStringLiteral("ab"), coloured(1));
    AttributedString second;
    second.append(QStringLiteral("cd"), coloured(1));
    second.append(QStringLiteral("ef"), bold());
    // The colour of cd equals that of ab, so the runs join across the seam into {0, 4}, and ef
    // moves from 2 to 4.
    first.append(second);
    const auto runs = first.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].range, (TextRange{0, 4}));
    EXPECT_EQ(runs[1].range, (TextRange{4, 2}));
}

TEST(AttributedString, ParagraphRangesEndAfterEachLineBreak)
{
    struct Case {
        QString text;
        qsizetype position;
        TextRange expected;
    };
    const Case cases[] = {
        {QStringLiteral("one\ntwo\n"), 0, {0, 4}},
        {QStringLiteral("one\ntwo\n"), 3, {0, 4}}, // the LF belongs to its paragraph
        {QStringLiteral("one\ntwo\n"), 4, {4, 4}},
        {QStringLiteral("one\ntwo\n"), 8, {8, 0}}, // the empty last paragraph
        {QStringLiteral("a\r\nb"), 2, {0, 3}},     // between CR and LF: one break
        {QStringLiteral("a\r\nb"), 3, {3, 1}},
        {QStringLiteral("a\rb"), 2, {2, 1}},
        {QString::fromUtf16(u"a\u2029b"), 0, {0, 2}},
        {QString::fromUtf16(u"a\u2028b"), 0, {0, 3}}, // a line separator ends no paragraph
        {QString(), 0, {0, 0}},
    };
    for (const Case& c : cases) {
        AttributedString text(c.text);
        EXPECT_EQ(text.paragraphRange(c.position), c.expected) << c.text.toStdString() << " @" << c.position;
    }
}

TEST(AttributedString, ModifyAttributesTouchesOnlyTheRange)
{
    AttributedString text(QStringLiteral("abcdef"), bold());
    // The callback edits the attributes in place and can clear a field, which addAttributes cannot
    // do because it skips fields that are not set.
    text.modifyAttributes({1, 2}, [](TextAttributes& attributes) { attributes.font.reset(); });
    EXPECT_TRUE(text.attributes(0).font.has_value());
    EXPECT_FALSE(text.attributes(1).font.has_value());
    EXPECT_FALSE(text.attributes(2).font.has_value());
    EXPECT_TRUE(text.attributes(3).font.has_value());
}
