/*
 * Runs short snippets through SyntaxHighlighter and checks which stretches of code get a scope and
 * where they start and end. codeTokenCases() holds snippets with their expected tokens as text;
 * the first test turns the real tokens into the same notation with describe() and compares the two
 * strings. The later tests go on to empty input, to literals that are never closed, where ranges
 * are compared as numbers, and to markup languages passed straight to codeTokens(). No test
 * changes shared state, so they can run in any order.
 */
#include "TokenTestSupport.h"

#include "rendering/SyntaxHighlighter.h"
#include "selftest/SyntaxEnumNames.h"

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::TokenTestSupport;

namespace {

using L = SyntaxLanguage;

} // namespace

// Each row: code in a language and its tokens as "scope@location text" (see describe()).
const std::vector<TokenCase>& BorvaneMarkdown::TokenTestSupport::codeTokenCases()
{
    // clang-format off
    static const std::vector<TokenCase> cases = {
        // swift: words, functions, capitalised types, attributes
        {L::swift, s(u"let x = 1"), s(u"keyword@0 let | number@8 1")},
        {L::swift, s(u"// note\nlet"), s(u"comment@0 // note | keyword@8 let")},
        {L::swift, s(u"let x = 1 // one\nlet"), s(u"keyword@0 let | number@8 1 | comment@10 // one | keyword@17 let")},
        {L::swift, s(u"foo(1)"), s(u"function@0 foo | number@4 1")},
        {L::swift, s(u"foo (1)"), s(u"function@0 foo | number@5 1")},
        {L::swift, s(u"Foo.bar"), s(u"type@0 Foo")},
        {L::swift, s(u"@MainActor"), s(u"function@1 MainActor")},
        {L::swift, s(u"x.map { $0 }"), s(u"number@9 0")},
        // swift strings: the longest opener wins, escapes, line ends, raw strings
        {L::swift, s(u"\"\"\"\na \"b\"\n\"\"\" + x"), s(u"string@0 \"\"\"\\na \"b\"\\n\"\"\"")},
        {L::swift, s(u"\"\" + x"), s(u"string@0 \"\"")},
        {L::swift, s(u"\"a\\\"b\" + c"), s(u"string@0 \"a\\\"b\"")},
        {L::swift, s(u"\"abc\nlet"), s(u"string@0 \"abc | keyword@5 let")},
        {L::swift, s(u"#\"a\"b\"# x"), s(u"string@0 #\"a\"b\"#")},
        {L::swift, s(u"#\"C:\\\"# + x"), s(u"string@0 #\"C:\\\"#")},
        {L::swift, s(u"#\"\"\"\nx\\\n\"\"\"# y"), s(u"string@0 #\"\"\"\\nx\\\\n\"\"\"#")},
        {L::swift, s(u"/* a\nb"), s(u"comment@0 /* a\\nb")},
        // swift numbers
        {L::swift, s(u"0x1F"), s(u"number@0 0x1F")},
        {L::swift, s(u"0b101"), s(u"number@0 0b101")},
        {L::swift, s(u"0o17"), s(u"number@0 0o17")},
        {L::swift, s(u"0x\uFF21\uFF22_1"), s(u"number@0 0x\uFF21\uFF22_1")},
        {L::swift, s(u"0x1F.5"), s(u"number@0 0x1F | number@5 5")},
        {L::swift, s(u"0xZ"), s(u"number@0 0x | type@2 Z")},
        {L::swift, s(u"1_000.5e-3"), s(u"number@0 1_000.5e-3")},
        {L::swift, s(u"1E+5"), s(u"number@0 1E+5")},
        {L::swift, s(u"1e"), s(u"number@0 1")},
        {L::swift, s(u"1e+"), s(u"number@0 1")},
        {L::swift, s(u"1.x"), s(u"number@0 1")},
        {L::swift, s(u".5"), s(u"number@1 5")},
        {L::swift, s(u"1.5.2"), s(u"number@0 1.5 | number@4 2")},
        {L::swift, s(u"x1 = 2"), s(u"number@5 2")},
        {L::swift, s(u"\u00BD + \u0663\u0664"), s(u"number@0 \u00BD | number@4 \u0663\u0664")},
        // swift: text outside ASCII before and inside words; ranges stay in UTF-16 units
        {L::swift, s(u"na\u00EFve"), s(u"")},
        {L::swift, s(u"Na\u00EFve"), s(u"type@0 Na")},
        {L::swift, s(u"\u00EFfoo()"), s(u"function@1 foo")},
        {L::swift, s(u"e\u0301foo()"), s(u"function@2 foo")},
        {L::swift, s(u"\U0001F600 let"), s(u"keyword@3 let")},
        {L::swift, s(u"x = \"\u00E9\" // \u00FC\nvar"), s(u"string@4 \"\u00E9\" | comment@8 // \u00FC | keyword@13 var")},
        // CR LF ends a line like LF: comments and one-line strings stop before it
        {L::swift, s(u"// c\r\nlet"), s(u"comment@0 // c | keyword@6 let")},
        {L::swift, s(u"\"a\r\nlet"), s(u"string@0 \"a | keyword@4 let")},
        {L::swift, s(u"/* a\r\n*/ let"), s(u"comment@0 /* a\\r\\n*/ | keyword@9 let")},

        // python
        {L::python, s(u"\"\"\"a\nb\"\"\" x"), s(u"string@0 \"\"\"a\\nb\"\"\"")},
        {L::python, s(u"'''a\n'b'\n'''"), s(u"string@0 '''a\\n'b'\\n'''")},
        {L::python, s(u"\"a\nb"), s(u"string@0 \"a")},
        {L::python, s(u"x = 'it\\'s'"), s(u"string@4 'it\\'s'")},
        {L::python, s(u"@dataclass\nclass P:"), s(u"function@1 dataclass | keyword@11 class | type@17 P")},
        {L::python, s(u"print(len(x))"), s(u"type@0 print | type@6 len")},
        {L::python, s(u"# c\nTrue"), s(u"comment@0 # c | keyword@4 True")},
        {L::python, s(u"def f(self):  # done"), s(u"keyword@0 def | function@4 f | keyword@6 self | comment@14 # done")},
        {L::python, s(u"r'\\d'"), s(u"string@1 '\\d'")},

        // javascript and typescript
        {L::javascript, s(u"`a\n${b}`"), s(u"string@0 `a\\n${b}`")},
        {L::javascript, s(u"new Map()"), s(u"keyword@0 new | type@4 Map")},
        {L::javascript, s(u"let a = b / c // d"), s(u"keyword@0 let | comment@14 // d")},
        {L::javascript, s(u"/* a */ b()"), s(u"comment@0 /* a */ | function@8 b")},
        {L::javascript, s(u"x = 'a\nb'"), s(u"string@4 'a | string@8 '")},
        {L::javascript, s(u"console.log(\"hi\")"), s(u"function@8 log | string@12 \"hi\"")},
        {L::javascript, s(u"async function* g() { yield 1 }"),
         s(u"keyword@0 async | keyword@6 function | function@16 g | keyword@22 yield | number@28 1")},
        {L::javascript, s(u"interface A {}"), s(u"type@10 A")},
        {L::typescript, s(u"interface A { readonly b: string }"), s(u"keyword@0 interface | type@10 A | keyword@14 readonly")},
        {L::typescript, s(u"let v: unknown = x as any"), s(u"keyword@0 let | type@7 unknown | keyword@19 as | type@22 any")},

        // rust: bracket attributes, lifetimes, character literals, raw strings
        {L::rust, s(u"#[derive(Debug)]"), s(u"function@2 derive | function@9 Debug")},
        {L::rust, s(u"#[cfg(test)]\nfn t() {}"), s(u"function@2 cfg | function@6 test | keyword@13 fn | function@16 t")},
        {L::rust, s(u"fn f<'a>(x: &'a str)"), s(u"keyword@0 fn | type@16 str")},
        {L::rust, s(u"let c = 'x';"), s(u"keyword@0 let | string@8 'x'")},
        {L::rust, s(u"'\\n'"), s(u"string@0 '\\n'")},
        {L::rust, s(u"'\\''"), s(u"string@0 '\\''")},
        {L::rust, s(u"'ab'"), s(u"")},
        {L::rust, s(u"'\u00E9'"), s(u"string@0 '\u00E9'")},
        {L::rust, s(u"'e\u0301'"), s(u"string@0 'e\u0301'")},
        {L::rust, s(u"r\"C:\\\" x"), s(u"string@0 r\"C:\\\"")},
        {L::rust, s(u"r#\"a \"b\" c\"# x"), s(u"string@0 r#\"a \"b\" c\"#")},
        {L::rust, s(u"b\"x\""), s(u"string@1 \"x\"")},
        {L::rust, s(u"Some(x) as u8"), s(u"keyword@0 Some | keyword@8 as | type@11 u8")},
        {L::rust, s(u"x.unwrap()"), s(u"function@2 unwrap")},
        {L::rust, s(u"/* a /* b */ c */"), s(u"comment@0 /* a /* b */")},

        // go
        {L::go, s(u"`raw\nstr`"), s(u"string@0 `raw\\nstr`")},
        {L::go, s(u"fmt.Println(x)"), s(u"function@4 Println")},
        {L::go, s(u"make([]int, 3)"), s(u"type@0 make | type@7 int | number@12 3")},
        {L::go, s(u"func (s *S) M() error"), s(u"keyword@0 func | type@9 S | function@12 M | type@16 error")},
        {L::go, s(u"'a'"), s(u"")},

        // json
        {L::json, s(u"{\"a\": true, \"b\": null, \"c\": -1.5e3}"),
         s(u"string@1 \"a\" | keyword@6 true | string@12 \"b\" | keyword@17 null | string@23 \"c\" | number@29 1.5e3")},
        {L::json, s(u"// c\n[1]"), s(u"comment@0 // c | number@6 1")},

        // c: directives, character literals, attributes
        {L::c, s(u"  #  define MAX 10"), s(u"keyword@5 define")},
        {L::c, s(u"#include <stdio.h>"), s(u"keyword@1 include")},
        {L::c, s(u"x = 1; # y"), s(u"number@4 1")},
        {L::c, s(u"\t#if X\nint a;"), s(u"keyword@2 if | keyword@7 int")},
        {L::c, s(u"int a;\r\n#define B"), s(u"keyword@0 int | keyword@9 define")},
        {L::c, s(u"#define A \"x\r\nint b;"), s(u"keyword@1 define | keyword@14 int")},
        {L::c, s(u"'a'"), s(u"string@0 'a'")},
        {L::c, s(u"'ab'"), s(u"")},
        {L::c, s(u"'\\0'"), s(u"string@0 '\\0'")},
        {L::c, s(u"@interface Foo"), s(u"keyword@1 interface | type@11 Foo")},
        {L::c, s(u"@Override\npublic void f()"), s(u"function@1 Override | keyword@10 public | keyword@17 void | function@22 f")},
        {L::c, s(u"size_t n = sizeof(int);"), s(u"type@0 size_t | keyword@11 sizeof | keyword@18 int")},
        {L::c, s(u"0xFFu + 1.5f"), s(u"number@0 0xFF | number@8 1.5")},
        {L::c, s(u"x /* a\r\n */ y"), s(u"comment@2 /* a\\r\\n */")},
        {L::c, s(u"char *s = \"a\\\"b\";"), s(u"keyword@0 char | string@10 \"a\\\"b\"")},

        // shell: "#" comments only at a word boundary; single quotes have no escapes
        {L::shell, s(u"echo $# # done"), s(u"keyword@0 echo | comment@8 # done")},
        {L::shell, s(u"a#b"), s(u"")},
        {L::shell, s(u"$'a\\'b'"), s(u"string@0 $'a\\'b'")},
        {L::shell, s(u"echo 'C:\\' # done"), s(u"keyword@0 echo | string@5 'C:\\' | comment@11 # done")},
        {L::shell, s(u"x=\"a\\\"b\""), s(u"string@2 \"a\\\"b\"")},
        {L::shell, s(u"# c\r\nls"), s(u"comment@0 # c")},
        {L::shell, s(u"ls\r\n# c"), s(u"comment@4 # c")},
        {L::shell, s(u"for f in *; do echo \"$f\"; done"),
         s(u"keyword@0 for | keyword@6 in | keyword@12 do | keyword@15 echo | string@20 \"$f\" | keyword@26 done")},
        {L::shell, s(u"f() { :; }"), s(u"function@0 f")},

        // sql: keywords and types in any case
        {L::sql, s(u"select * from t"), s(u"keyword@0 select | keyword@9 from")},
        {L::sql, s(u"a varchar(10)"), s(u"type@2 varchar | number@10 10")},
        {L::sql, s(u"Select Count(*) From T"), s(u"keyword@0 Select | function@7 Count | keyword@16 From | type@21 T")},
        {L::sql, s(u"-- c\nSELECT"), s(u"comment@0 -- c | keyword@5 SELECT")},
        {L::sql, s(u"'it''s'"), s(u"string@0 'it' | string@4 's'")},
        {L::sql, s(u"transaction"), s(u"keyword@0 transaction")},
        {L::sql, QString(40, u'a'), s(u"")},

        // ruby
        {L::ruby, s(u"def foo\n  puts 'x'\nend"), s(u"keyword@0 def | keyword@10 puts | string@15 'x' | keyword@19 end")},
        {L::ruby, s(u"\"a #{b}\" # c"), s(u"string@0 \"a #{b}\" | comment@9 # c")},
        {L::ruby, s(u"attr_reader :name"), s(u"keyword@0 attr_reader")},
        {L::ruby, s(u"Foo::Bar.new"), s(u"type@0 Foo | type@5 Bar | keyword@9 new")},

        // php
        {L::php, s(u"<?php echo $x; // c"), s(u"keyword@6 echo | comment@15 // c")},
        {L::php, s(u"# c\n$a = array(1);"), s(u"comment@0 # c | keyword@9 array | number@15 1")},
        {L::php, s(u"function f() {}"), s(u"keyword@0 function | function@9 f")},
        {L::php, s(u"$s = 'a\\'b';"), s(u"string@5 'a\\'b'")},
    };
    // clang-format on
    return cases;
}

// An expected string lists the tokens by position, joined by " | ", with CR and LF inside a token
// written as \r and \n. A backslash in the code is not doubled, so a real line feed and a
// backslash followed by n look the same there. Uncoloured text leaves no trace: "x1 = 2" in Swift
// expects just the 2 at 5, as the 1 belongs to a word. Locations count UTF-16 units, so "let"
// after U+1F600 and a space is at 3.
TEST(CodeTokenizer, EachLanguageFollowsItsRules)
{
    // The rows also fix what must stay plain. In C the rest of a directive line gets no tokens: "
    // #  define MAX 10" yields define at 5 and leaves the 10 uncoloured, and colouring resumes on
    // the next line. In Swift an exponent counts only when digits follow, so "1e+" gives the
    // number "1", while "1E+5" is a single number of four units.
    for (const TokenCase& c : codeTokenCases()) {
        // The language selects the rules, and the same text can give different tokens: 'a' is a
        // string in C and nothing in Go, and "interface" is a keyword in TypeScript but plain in
        // JavaScript. A row therefore speaks for its own language only.
        const std::vector<SyntaxToken> tokens = SyntaxHighlighter::tokens(c.code, c.language);
        // Comparing the whole description catches extra tokens as well as missing or shifted ones.
        // All rows share this one assertion, so the message has to name the language and the code;
        // EXPECT_EQ lets the remaining rows run after a failure.
        EXPECT_EQ(describe(c.code, tokens).toStdString(), c.expected.toStdString())
            << rawValue(c.language).toStdString() << ": " << c.code.toStdString();
    }
}

TEST(CodeTokenizer, EmptyCodeGivesNoTokensInEveryLanguage)
{
    // Walks the enum by value, which reaches every language only while the values run from 0
    // without gaps and php is the highest. A language added after php needs a new bound here.
    for (int i = 0; i <= static_cast<int>(SyntaxLanguage::php); ++i) {
        const auto language = static_cast<SyntaxLanguage>(i);
        EXPECT_TRUE(SyntaxHighlighter::tokens(QString(), language).empty()) << rawValue(language).toStdString();
        // Both entry points are checked, as codeTokens() can also be called directly. It takes a
        // view, and a default-constructed one has a null data pointer, so the scanner must go by
        // the length before it reads a character.
        EXPECT_TRUE(SyntaxHighlighter::codeTokens(QStringView(), language).empty());
    }
}

// A missing closer must neither lose the token nor let the scan run past the text. The string that
// ends in a backslash is the tightest case: the escape has no character left to skip, and the
// token still has to stop at 21, the size of the code. In the Rust row the open bracket attribute
// keeps its effect, so dead_code at 8 is coloured as a function without any closing bracket.
TEST(CodeTokenizer, UnclosedLiteralsRunToTheEnd)
{
    struct Case {
        SyntaxLanguage language;
        QString code;
        // Written as {{location, length}, scope}. Only the final token is compared, so earlier
        // ones, such as "allow" in the Rust row, are not checked here.
        SyntaxToken last;
    };
    const Case cases[] = {
        {L::swift, s(u"x /* never closed\nlet y = 1\n"), {{2, 26}, SyntaxScope::comment}},
        {L::python, s(u"x = \"\"\"open\n\nstill"), {{4, 14}, SyntaxScope::string}},
        {L::go, s(u"`a\nb"), {{0, 4}, SyntaxScope::string}},
        {L::rust, s(u"#[allow(dead_code"), {{8, 9}, SyntaxScope::function}},
        {L::swift, s(u"\"ends with backslash\\"), {{0, 21}, SyntaxScope::string}},
    };
    for (const Case& c : cases) {
        const std::vector<SyntaxToken> tokens = SyntaxHighlighter::tokens(c.code, c.language);
        // Has to be fatal, since calling back() on an empty vector is undefined behaviour.
        ASSERT_FALSE(tokens.empty()) << c.code.toStdString();
        EXPECT_EQ(tokens.back(), c.last) << c.code.toStdString();
        // Ties the numbers in the row to the code itself: in the first row 2 + 26 is 28, the
        // length of the snippet with both line feeds. A row edited in only one of the two places
        // fails here even if the token matches it.
        EXPECT_EQ(tokens.back().range.end(), c.code.size());
    }
}

// Calls codeTokens() directly, so the outcome does not depend on how tokens() treats a markup
// language. Such input must be accepted and give few tokens or none.
TEST(CodeTokenizer, MarkupLanguagesGivenToTheTableDrivenTokenizerColourOnlyTheirWords)
{
    // YAML still has words to colour: "on" at 0 and, after the colon and the space, "yes" at 4.
    // The colon itself gets no token.
    EXPECT_EQ(
        describe(u"on: yes", SyntaxHighlighter::codeTokens(u"on: yes", L::yaml)), s(u"keyword@0 on | keyword@4 yes"));
    // For CSS and HTML nothing is coloured here, neither names nor punctuation, so the description
    // is empty.
    EXPECT_EQ(describe(u"a { b: c }", SyntaxHighlighter::codeTokens(u"a { b: c }", L::css)), s(u""));
    EXPECT_EQ(describe(u"<p>", SyntaxHighlighter::codeTokens(u"<p>", L::html)), s(u""));
}
