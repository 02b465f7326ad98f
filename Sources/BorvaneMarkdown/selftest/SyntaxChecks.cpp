/*
 * Checks syntax colouring at three levels: naming a language from a fence or file extension,
 * splitting code into scoped tokens, and the colours that reach the source and rendered views. The
 * token checks share one Swift snippet and one scan of it, while the view checks use short fences
 * with a palette set up here. Words are located by searching the text, so no offsets are written
 * out by hand.
 */
#include "platform/SystemColors.h"
#include "rendering/CodeFence.h"
#include "rendering/Markdown.h"
#include "rendering/SourceStyler.h"
#include "rendering/SyntaxHighlighter.h"
#include "selftest/SelfTest.h"
#include "selftest/SyntaxEnumNames.h"

namespace BorvaneMarkdown::SelfTest {

namespace {

// The scope of the first token that shares a unit with the first occurrence of
// `word` in `code`; nothing when the word is missing or no token touches it.
std::optional<SyntaxScope> scopeOf(const QString& word, const QString& code, const std::vector<SyntaxToken>& tokens)
{
    // For "func" in the Swift snippet below this gives 13, just after the 12 characters of the
    // comment and its line feed. The range is then 13 up to but not including 17, and a token
    // ending at 13 does not count as touching it.
    const qsizetype location = code.indexOf(word);
    if (location < 0)
        return std::nullopt;
    const TextRange range{location, word.size()};
    for (const SyntaxToken& token : tokens) {
        // An empty token shares no unit with the word, wherever it stands.
        if (token.range.length > 0 && token.range.location < range.end() && range.location < token.range.end())
            return token.scope;
    }
    return std::nullopt;
}

// The default palette with the syntax colours the checks look for.
ThemePalette syntaxPalette()
{
    // syntaxNumber is not set and keeps its default, which is what the rendered number is later
    // compared with.
    ThemePalette palette;
    palette.syntaxKeyword = SystemColors::color(SystemColor::systemPurple);
    palette.syntaxString = SystemColors::color(SystemColor::systemGreen);
    palette.syntaxComment = SystemColors::color(SystemColor::systemBrown);
    palette.syntaxType = SystemColors::color(SystemColor::systemOrange);
    palette.codeText = SystemColors::color(SystemColor::systemGray);
    return palette;
}

const QString fenceSample = QStringLiteral("```swift\nlet answer = 42\n```");
const QString plainFenceSample = QStringLiteral("```\nlet answer = 42\n```");

// Whether the source colouring of `sample` gives "let" exactly the colour `expected`.
bool sourceColoursLet(const QString& sample, const ThemePalette& palette, const Color& expected)
{
    const AttributedString styled = SourceStyler::attributedSource(sample, palette, Font::monospaced(13));
    // The word starts at 9 in the swift sample, after "```swift" and its line feed, and at 4 in
    // the plain one. The offset applies to the styled text as well because source styling leaves
    // the fence markers in place.
    const qsizetype let = sample.indexOf(QStringLiteral("let"));
    return let >= 0 && let < styled.length() && styled.attributes(let).foreground == expected;
}

} // namespace

void testSyntaxHighlighting()
{
    heading(QStringLiteral("Syntax highlighting"));

    using Language = std::optional<SyntaxLanguage>;
    checkEqual(
        QStringLiteral("a swift fence is recognised"), detectLanguage(u"swift"), Language(SyntaxLanguage::swift));
    checkEqual(QStringLiteral("a js fence is recognised"), detectLanguage(u"js"), Language(SyntaxLanguage::javascript));
    // Only the first word of the fence line names the language here; the text after the space must
    // not prevent the match.
    checkEqual(QStringLiteral("a fence with attributes is recognised"), detectLanguage(u"python title=example"),
        Language(SyntaxLanguage::python));
    check(QStringLiteral("a fence with no language is not recognised"), !detectLanguage(u"").has_value());
    check(QStringLiteral("an unknown language is not recognised"), !detectLanguage(u"brainfuck").has_value());
    checkEqual(QStringLiteral("a file extension is recognised"), detectLanguageFromPathExtension(u"swift"),
        Language(SyntaxLanguage::swift));

    const QString code = QStringLiteral("// a comment\n"
                                        "func greet(name: String) -> String {\n"
                                        "    let greeting = \"hello\"\n"
                                        "    return greeting + name\n"
                                        "}");
    const std::vector<SyntaxToken> tokens = SyntaxHighlighter::tokens(code, SyntaxLanguage::swift);
    // Needed beside the two checks below, which would both pass on an empty list because their
    // loop would never run.
    check(QStringLiteral("the scanner finds tokens"), !tokens.empty());
    // The flags only ever turn from true to false, so one bad token fails its check however many
    // good ones follow, and the report gets a single line for each property instead of one for
    // each token.
    bool forwards = true;
    bool apart = true;
    qsizetype previousEnd = 0;
    for (const SyntaxToken& token : tokens) {
        // Tests that a token lies inside the code; the order of tokens is covered by the next
        // line.
        forwards = forwards && token.range.location >= 0 && token.range.end() <= code.size();
        // Touching is allowed: after a token ending at 12, one starting at 12 passes and one
        // starting at 11 fails. Starting previousEnd at 0 lets the first token begin at the very
        // start.
        apart = apart && token.range.location >= previousEnd;
        previousEnd = token.range.end();
    }
    check(QStringLiteral("the tokens run forwards"), forwards);
    check(QStringLiteral("the tokens do not overlap"), apart);

    using Scope = std::optional<SyntaxScope>;
    // The searched words leave out the slashes and start at 3, so this passes only when the token
    // covers the comment's text and not just its marker.
    checkEqual(QStringLiteral("a comment is a comment"), scopeOf(QStringLiteral("a comment"), code, tokens),
        Scope(SyntaxScope::comment));
    checkEqual(QStringLiteral("a keyword is a keyword"), scopeOf(QStringLiteral("func"), code, tokens),
        Scope(SyntaxScope::keyword));
    // The quotes are part of the search, so the range starts at the opening quote, and the first
    // token touching it decides the result.
    checkEqual(QStringLiteral("a string is a string"), scopeOf(QStringLiteral("\"hello\""), code, tokens),
        Scope(SyntaxScope::string));
    checkEqual(
        QStringLiteral("a type is a type"), scopeOf(QStringLiteral("String"), code, tokens), Scope(SyntaxScope::type));

    const ThemePalette palette = syntaxPalette();
    check(QStringLiteral("the source view colours a keyword"),
          sourceColoursLet(fenceSample, palette, palette.syntaxKeyword));
    MarkdownRenderer renderer(QUrl::fromLocalFile(QStringLiteral("/tmp")), 15, palette, false);
    const RenderedDocument rendered = renderer.render(fenceSample);
    // Searched in the rendered text and not in the sample, because rendering drops the fence lines
    // and so moves every offset.
    const qsizetype number = rendered.attributed.string().indexOf(QStringLiteral("42"));
    check(QStringLiteral("the rendered view colours a number"),
          number >= 0 && rendered.attributed.attributes(number).foreground == palette.syntaxNumber);
    // Same code as the swift sample, so the only difference is the missing language name: "let"
    // must then fall back to codeText instead of the keyword colour.
    check(QStringLiteral("a fence with no language keeps the code colour"),
          sourceColoursLet(plainFenceSample, palette, palette.codeText));
}

} // namespace BorvaneMarkdown::SelfTest
