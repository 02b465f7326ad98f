#include "TokenTestSupport.h"

#include "rendering/CodeFence.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::TokenTestSupport;

TEST(CodeFence, FindsEveryFencedBlockLineByLine)
{
    struct Case {
        QString markdown;
        std::vector<CodeBlock> expected;
    };
    // clang-format off
    const Case cases[] = {
        {QString(), {}},
        {s(u"no fences\n\n    indented code\n"), {}},
        {s(u"~~~swift\nlet x = 1\n~~~"), {{s(u"swift"), s(u"let x = 1\n"), {9, 10}}}},
        {s(u"```swift\nlet x = 1\n```"), {{s(u"swift"), s(u"let x = 1\n"), {9, 10}}}},
        {s(u"~~~\n~~~"), {{QString(), QString(), {4, 0}}}},
        // unclosed: to the end; an opening line at the very end gives empty code there
        {s(u"~~~js\nfoo"), {{s(u"js"), s(u"foo"), {6, 3}}}},
        {s(u"text\n~~~js"), {{s(u"js"), QString(), {10, 0}}}},
        // only the block's own marker closes it
        {s(u"~~~\n```\n~~~"), {{QString(), s(u"```\n"), {4, 4}}}},
        {s(u"```\n~~~\n```"), {{QString(), s(u"~~~\n"), {4, 4}}}},
        // whatever follows the three marker characters, a fence line closes
        {s(u"~~~\na\n~~~python\nb\n~~~"), {{QString(), s(u"a\n"), {4, 2}}, {QString(), QString(), {21, 0}}}},
        {s(u"````  python title=x \ncode\n````"), {{s(u"python title=x"), s(u"code\n"), {22, 5}}}},
        // indentation counts, a block quote marker does not
        {s(u"   ~~~py\nx"), {{s(u"py"), s(u"x"), {9, 1}}}},
        {s(u"\t~~~\tc\t\nx\n ~~~"), {{s(u"c"), s(u"x\n"), {8, 2}}}},
        {s(u"> ~~~py\nx"), {}},
        // CR LF: the CR stays with its line, in the info string and in the code
        {s(u"~~~swift\r\nx\r\n~~~\r\n"), {{s(u"swift\r"), s(u"x\r\n"), {10, 3}}}},
        // UTF-16 units: an emoji before the fence moves the range by two
        {s(u"\U0001F642\n~~~\nx\n~~~"), {{QString(), s(u"x\n"), {7, 2}}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::vector<CodeBlock> blocks = CodeFence::blocks(c.markdown);
        EXPECT_EQ(blocks, c.expected) << c.markdown.toStdString();
        for (const CodeBlock& block : blocks)
            EXPECT_EQ(block.code, c.markdown.mid(block.range.location, block.range.length));
    }
}

TEST(CodeFence, InfoDropsTheFenceCharactersAndTrims)
{
    const std::pair<QString, QString> cases[] = {
        {s(u"~~~swift"), s(u"swift")},
        {s(u"~~~~  python title=x "), s(u"python title=x")},
        {s(u"~~~"), QString()},
        {s(u"```swift"), s(u"swift")},
        {s(u"````"), QString()},
        {s(u"~`~`ruby"), s(u"ruby")},
        {s(u"``` \t"), QString()},
        {s(u"```a`b"), s(u"a`b")},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(CodeFence::info(line), expected) << line.toStdString();
}

TEST(CodeFence, ALongDocumentIsScannedInOnePass)
{
    QString markdown;
    for (int i = 0; i < 20000; ++i)
        markdown += QStringLiteral("```js\nlet a = %1\n```\ntext\n").arg(i);
    const std::vector<CodeBlock> blocks = CodeFence::blocks(markdown);
    ASSERT_EQ(blocks.size(), 20000u);
    EXPECT_EQ(blocks.back().code, QStringLiteral("let a = 19999\n"));
}
