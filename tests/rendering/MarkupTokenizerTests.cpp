/*
 * Checks how html, css and yaml source is cut into tokens, mainly by printing the tokens and
 * comparing them with the text expected in a table of rows. The table has two readers: one test
 * runs all of it through the highlighter, and another takes its css rows as extra input for the
 * nested-rule lookup. That lookup is compared with a plain forward scan at each position of
 * handwritten and generated texts. The remaining tests cover comments and strings left open, and a
 * very long css block.
 */
#include "TokenTestSupport.h"

#include "rendering/CssNestedRules.h"
#include "rendering/SyntaxHighlighter.h"
#include "selftest/SyntaxEnumNames.h"

#include <gtest/gtest.h>

#include <random>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::TokenTestSupport;

namespace {

using L = SyntaxLanguage;

} // namespace

// Each row: code in html, css or yaml and its tokens as "scope@location text".
const std::vector<TokenCase>& BorvaneMarkdown::TokenTestSupport::markupTokenCases()
{
    // clang-format off
    static const std::vector<TokenCase> cases = {
        // html: comments, tags, attributes and their values
        {L::html, s(u"<a href=\"x\">t</a>"), s(u"type@1 a | type@3 href | string@8 \"x\" | type@15 a")},
        {L::html, s(u"<!-- c -->"), s(u"comment@0 <!-- c -->")},
        {L::html, s(u"x <!-- open\n<b>"), s(u"comment@2 <!-- open\\n<b>")},
        {L::html, s(u"a < b &amp; <!DOCTYPE html> <?xml version=\"1.0\"?>"), s(u"")},
        {L::html, s(u"<p class=note>"), s(u"type@1 p | type@3 class | string@9 note")},
        {L::html, s(u"<a href=x>"), s(u"type@1 a | type@3 href | string@8 x")},
        {L::html, s(u"<input disabled>"), s(u"type@1 input | type@7 disabled")},
        {L::html, s(u"<br/>"), s(u"type@1 br")},
        {L::html, s(u"</> <a"), s(u"type@5 a")},
        {L::html, s(u"<a href= \"x\">"), s(u"type@1 a | type@3 href | type@9 \"x\"")},
        {L::html, s(u"<svg:rect x-y=\"1\"/>"), s(u"type@1 svg | type@4 :rect | type@10 x-y | string@14 \"1\"")},
        // a quoted value ends at a line break, which belongs to it; a CR LF pair is one
        {L::html, s(u"<a title=\"x\ny\">"), s(u"type@1 a | type@3 title | string@9 \"x\\n | type@12 y\"")},
        {L::html, s(u"<a title=\"x\r\ny\">"), s(u"type@1 a | type@3 title | string@9 \"x\\r\\n | type@13 y\"")},
        // markup has no backslash escapes
        {L::html, s(u"<a title=\"C:\\\">t</a>"), s(u"type@1 a | type@3 title | string@9 \"C:\\\" | type@18 a")},
        {L::html, s(u"\U0001F600<b>\u00E9</b>"), s(u"type@3 b | type@8 b")},
        {L::html, s(u"<\u00FC x='1'>"), s(u"type@1 \u00FC | type@3 x | string@5 '1'")},

        // css: flags in block, in value and nested rule
        {L::css, s(u"a { color: red; }"), s(u"type@0 a | type@4 color")},
        {L::css, s(u"a{b:c}"), s(u"type@0 a | type@2 b")},
        {L::css, s(u"p { margin: -2px 0.5em; }"), s(u"type@0 p | type@4 margin | number@12 -2px | number@17 0.5em")},
        {L::css, s(u"a { transition: .5s; width: 50% }"),
         s(u"type@0 a | type@4 transition | number@16 .5s | type@21 width | number@28 50%")},
        {L::css, s(u"a { color: #fff }"), s(u"type@0 a | type@4 color | number@12 fff")},
        {L::css, s(u"#main"), s(u"type@1 main")},
        {L::css, s(u"#abcdef12"), s(u"number@1 abcdef12")},
        {L::css, s(u"#abcdef123"), s(u"type@1 abcdef123")},
        {L::css, s(u"#ab"), s(u"type@1 ab")},
        {L::css, s(u"#\uFF21\uFF22\uFF23"), s(u"number@1 \uFF21\uFF22\uFF23")},
        {L::css, s(u"@media screen"), s(u"keyword@1 media | type@7 screen")},
        {L::css, s(u"a { color: red !important; }"), s(u"type@0 a | type@4 color | keyword@16 important")},
        {L::css, s(u"a { background: url(x.png) }"), s(u"type@0 a | type@4 background | function@16 url")},
        {L::css, s(u"url(x)"), s(u"type@0 url | type@4 x")},
        {L::css, s(u"a:hover { }"), s(u"type@0 a | type@2 hover")},
        {L::css, s(u"a { a:hover { color: blue; } }"), s(u"type@0 a | type@4 a | type@6 hover | type@14 color")},
        {L::css, s(u"a { b:hover { } c: d; }"), s(u"type@0 a | type@4 b | type@6 hover | type@16 c | type@19 d")},
        {L::css, s(u"a { b:not(x;y) { } }"), s(u"type@0 a | type@4 b | type@6 not | type@10 x | type@12 y")},
        {L::css, s(u"/* c */ a"), s(u"comment@0 /* c */ | type@8 a")},
        {L::css, s(u"/* c"), s(u"comment@0 /* c")},
        {L::css, s(u"a { content: \"a\\\"b\" }"), s(u"type@0 a | type@4 content | string@13 \"a\\\"b\"")},
        {L::css, s(u"a { content: \"x\ny\" }"), s(u"type@0 a | type@4 content | string@13 \"x\\n | string@17 \" }")},
        {L::css, s(u"a { content: \"x\r\ny\" }"), s(u"type@0 a | type@4 content | string@13 \"x\\r\\n | string@18 \" }")},
        {L::css, s(u":root { --main-color: #06c; }"), s(u"type@1 root | type@8 --main-color | number@23 06c")},
        {L::css, s(u"-webkit-box-sizing"), s(u"type@0 -webkit-box-sizing")},
        {L::css, s(u"\u00E9 { \u00FC: 1px }"), s(u"type@0 \u00E9 | type@4 \u00FC | number@7 1px")},

        // yaml: keys, keywords, anchors, numbers, comments, strings
        {L::yaml, s(u"enabled: true"), s(u"type@0 enabled | keyword@9 true")},
        {L::yaml, s(u"port: 8080"), s(u"type@0 port | number@6 8080")},
        {L::yaml, s(u"on: push"), s(u"type@0 on")},
        {L::yaml, s(u"flag: yes\nother: Yes"), s(u"type@0 flag | keyword@6 yes | type@10 other")},
        {L::yaml, s(u"anchor: &base"), s(u"type@0 anchor | type@9 base")},
        {L::yaml, s(u"<<: *ref"), s(u"type@5 ref")},
        {L::yaml, s(u"- item"), s(u"")},
        {L::yaml, s(u"# note"), s(u"comment@0 # note")},
        {L::yaml, s(u"url: a#b"), s(u"type@0 url")},
        {L::yaml, s(u"key:value"), s(u"")},
        {L::yaml, s(u"key :"), s(u"type@0 key")},
        {L::yaml, s(u"key\t: x"), s(u"")},
        {L::yaml, s(u"a: b-c"), s(u"type@0 a")},
        {L::yaml, s(u"2024-01-01"), s(u"number@0 2024 | number@4 -01 | number@7 -01")},
        {L::yaml, s(u"x: -1.5 1.2.3"), s(u"type@0 x | number@3 -1.5 | number@8 1.2 | number@12 3")},
        {L::yaml, s(u"a: \"x\ny\""), s(u"type@0 a | string@3 \"x\\ny\"")},
        {L::yaml, s(u"a: \"C:\\\\\" # c"), s(u"type@0 a | string@3 \"C:\\\\\" | comment@10 # c")},
        // single quotes: a doubled quote is the escape, a backslash is text
        {L::yaml, s(u"path: 'C:\\'\nnext: 1"), s(u"type@0 path | string@6 'C:\\' | type@12 next | number@18 1")},
        {L::yaml, s(u"s: 'it''s' # c"), s(u"type@0 s | string@3 'it''s' | comment@11 # c")},
        {L::yaml, s(u"a: 'x\ny'"), s(u"type@0 a | string@3 'x\\ny'")},
        // CR LF ends lines for comments, keys and the "#" test
        {L::yaml, s(u"a: 1 # c\r\nb: 2"), s(u"type@0 a | number@3 1 | comment@5 # c | type@10 b | number@13 2")},
        {L::yaml, s(u"a:\r\n  b: 1"), s(u"type@0 a | type@6 b | number@9 1")},
        {L::yaml, s(u"a: 1\r\n# c"), s(u"type@0 a | number@3 1 | comment@6 # c")},
        {L::yaml, s(u"\u00E9: 1"), s(u"type@0 \u00E9 | number@3 1")},
        {L::yaml, s(u"\U0001F600 # c"), s(u"comment@3 # c")},
    };
    // clang-format on
    return cases;
}

// Locations in the rows count UTF-16 units, not visible characters. In the row that starts with
// U+1F600 the emoji takes units 0 and 1 and the bracket unit 2, so b is expected at 3. An empty
// expected text means that the code must give no tokens.
TEST(MarkupTokenizers, EachLanguageFollowsItsRules)
{
    for (const TokenCase& c : markupTokenCases()) {
        const std::vector<SyntaxToken> tokens = SyntaxHighlighter::tokens(c.code, c.language);
        // Both sides are compared in the notation of the table, so a failure shows the two token
        // lists in readable form, and the message adds the language and code that identify the
        // row.
        EXPECT_EQ(describe(c.code, tokens).toStdString(), c.expected.toStdString())
            << rawValue(c.language).toStdString() << ": " << c.code.toStdString();
    }
}

TEST(MarkupTokenizers, UnclosedCommentsAndStringsRunToTheEnd)
{
    // Each text opens a comment or string after some ordinary code and does not close it. Four of
    // them put a blank line inside, so stopping at a line break would show. The last ends in a
    // backslash, where an escape has no following character to skip.
    const std::pair<L, QString> cases[] = {
        {L::html, s(u"<p>\n<!-- a\n\nb")},
        {L::css, s(u"a { } /* open\n\nb { }")},
        {L::yaml, s(u"a: \"open\n\nb: 1")},
        {L::yaml, s(u"a: 'open\n\nb: 1")},
        {L::yaml, s(u"a: \"ends with backslash\\")},
    };
    for (const auto& [language, code] : cases) {
        const std::vector<SyntaxToken> tokens = SyntaxHighlighter::tokens(code, language);
        // This has to stop the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(tokens.empty()) << code.toStdString();
        // Equality catches both a token that stops early and one whose range reaches past the
        // text, as could happen when an escape at the very end is counted as two characters.
        EXPECT_EQ(tokens.back().range.end(), code.size()) << code.toStdString();
        EXPECT_NE(tokens.back().scope, SyntaxScope::type);
    }
}

namespace {

// The rule as stated, scanning forward from `position` each time: the reference
// the one-pass table must agree with.
bool nestedRuleByForwardScan(const SyntaxHighlighter::Scanner& scanner, qsizetype position)
{
    // Counts the parentheses opened since the start position. The deciding characters count only
    // while it is zero, so the semicolon in "b:not(x;y) {" is passed over and the brace after it
    // makes this a nested rule.
    qsizetype depth = 0;
    for (qsizetype i = position; i < scanner.characterCount(); ++i) {
        const QStringView c = scanner.characterAt(i);
        if (c == u"(") {
            ++depth;
        } else if (c == u")") {
            // A closing parenthesis with no opener after the start position is ignored. For ")){"
            // the depth stays 0 and the brace is seen; without the clamp it would be -2 and the
            // scan would answer false.
            depth = std::max<qsizetype>(0, depth - 1);
        } else if (depth == 0 && c == u"{") {
            return true;
        } else if (depth == 0 && (c == u";" || c == u"}")) {
            return false;
        }
    }
    // Text that ends before a deciding character is not a nested rule. In "((;)" the depth is
    // still 1 at the end, and the semicolon was skipped at depth 2.
    return false;
}

} // namespace

TEST(MarkupTokenizers, NestedRuleTableAgreesWithTheForwardScanEverywhere)
{
    // Short texts for the hard spots: separators inside parentheses, unbalanced parentheses and an
    // accent combined with a bracket. The answer depends on the start: "(;){" is a nested rule
    // from position 0, but not from 1, where the semicolon is met at depth 0.
    std::vector<QString> inputs = {
        s(u""),
        s(u"{"),
        s(u"(;){"),
        s(u"();{"),
        s(u")){"),
        s(u"((;)"),
        s(u"(({)}){"),
        s(u"a:hover { }"),
        s(u"x(y(z);w){"),
        s(u")(;{"),
        s(u"(\u0301{"),
        s(u"a { b:not(x;y) { } }"),
    };
    for (const TokenCase& c : markupTokenCases()) {
        if (c.language == L::css)
            inputs.push_back(c.code);
    }
    // The fixed seed gives the same 400 texts on each run, so a failure can be repeated. The
    // engine is used directly with a remainder, since the standard fixes its output but not that
    // of the distributions.
    std::mt19937 random(20240101);
    // Mostly characters that the scan reacts to, so that short texts are dense in brackets and
    // separators. The array has 9 elements with its terminating zero, which the remainder by size
    // minus one leaves out.
    const char16_t alphabet[] = u"(){};a :";
    for (int n = 0; n < 400; ++n) {
        QString text;
        // Lengths run from 0 to 23, so empty texts can occur too.
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i)
            text += QChar(alphabet[random() % (std::size(alphabet) - 1)]);
        inputs.push_back(text);
    }
    for (const QString& input : inputs) {
        // The table and the reference share one scanner, so a position means the same character to
        // both.
        const SyntaxHighlighter::Scanner scanner(input);
        const SyntaxHighlighter::NestedRuleTable table(scanner);
        // The end position is included: the table must answer there as well, and the scan gives
        // false because its loop does not run.
        for (qsizetype position = 0; position <= scanner.characterCount(); ++position)
            EXPECT_EQ(table.isNestedRule(position), nestedRuleByForwardScan(scanner, position))
                << input.toStdString() << " at " << position;
    }
}

// No time is measured. With a scan per name, the 200000 names would cost about 40 billion
// character steps in total, which would show as a test that hardly finishes.
TEST(MarkupTokenizers, ALongCssBlockOfNamesStaysLinear)
{
    // Every name here asks whether a nested rule follows; the answer lies at the far
    // end, which a scan per name would walk to each time.
    QString css = QStringLiteral("a {");
    for (int i = 0; i < 200000; ++i)
        css += QStringLiteral(" b");
    css += QStringLiteral(" { c: d; }");
    const std::vector<SyntaxToken> tokens = SyntaxHighlighter::tokens(css, L::css);
    ASSERT_EQ(tokens.size(), 200002u); // "a", every "b" and "c"; "d" is a plain value word
    // The closing piece is 10 characters long with c at index 3, so c lies 7 before the end.
    // Checking its place shows that the locations are still right after the long run of names.
    EXPECT_EQ(tokens.back(), (SyntaxToken{{css.size() - 7, 1}, SyntaxScope::type}));
}
