/*
 * Holds the lexical rules of the table-driven languages and answers two questions for a scanner:
 * which string literal opens here, and what scope a finished word has. makeSpec() fills one
 * LanguageSpec per language on top of the word sets from baseSpec(), and spec() builds them all
 * together on first use and then hands out shared references. The delimiters are views of string
 * literals, so they stay valid for as long as the program runs.
 */
#include "rendering/LanguageSpec.h"

#include <QVarLengthArray>

#include <array>

namespace BorvaneMarkdown::SyntaxHighlighter {

namespace {

using L = SyntaxLanguage;

constexpr BlockCommentSpec slashStar{u"/*", u"*/"};

constexpr bool multiLine = true;
constexpr bool characterOnly = true;
constexpr bool noEscapes = false;

// The flags are positional, so the constants above name them at the call. noEscapes is false
// because the last flag says whether a backslash escapes.
constexpr StringSpec literal(QStringView open, QStringView close, bool allowsNewline = false,
    bool characterLiteralOnly = false, bool backslashEscapes = true)
{
    return StringSpec{open, close, allowsNewline, characterLiteralOnly, backslashEscapes};
}

constexpr StringSpec doubleQuoted = literal(u"\"", u"\"");
constexpr StringSpec singleQuoted = literal(u"'", u"'");
constexpr StringSpec backtickMultiLine = literal(u"`", u"`", multiLine);

LanguageSpec baseSpec(SyntaxLanguage language)
{
    LanguageSpec spec;
    // Set for every language, html, css and yaml included, so scope() can dereference both
    // pointers without a null check.
    spec.keywords = &SyntaxTables::keywords(language);
    spec.types = &SyntaxTables::types(language);
    return spec;
}

LanguageSpec makeSpec(SyntaxLanguage language)
{
    LanguageSpec spec = baseSpec(language);
    // There is no default label: a language without a case here would keep its word sets but have
    // no comments or strings.
    switch (language) {
    case L::swift:
        spec.lineComments = {u"//"};
        spec.blockComments = {slashStar};
        // The order of these entries is free, since stringSpec() prefers the longest opener: at
        // #""" the four-character opener beats #" with two.
        spec.strings
            = {literal(u"\"\"\"", u"\"\"\"", multiLine), literal(u"#\"\"\"", u"\"\"\"#", multiLine, false, noEscapes),
                literal(u"#\"", u"\"#", false, false, noEscapes), doubleQuoted};
        spec.supportsAttributes = true;
        break;
    case L::python:
        spec.lineComments = {u"#"};
        spec.strings = {
            literal(u"\"\"\"", u"\"\"\"", multiLine), literal(u"'''", u"'''", multiLine), doubleQuoted, singleQuoted};
        spec.supportsAttributes = true;
        break;
    case L::javascript:
    case L::typescript:
        spec.lineComments = {u"//"};
        spec.blockComments = {slashStar};
        spec.strings = {backtickMultiLine, doubleQuoted, singleQuoted};
        break;
    case L::rust:
        spec.lineComments = {u"//"};
        spec.blockComments = {slashStar};
        // r#"a "b" c"# closes only at "#, so the inner quotes stay text. An apostrophe also begins
        // a lifetime, as in &'a str, hence the character-only flag on the last entry.
        spec.strings = {literal(u"r#\"", u"\"#", false, false, noEscapes),
            literal(u"r\"", u"\"", false, false, noEscapes), doubleQuoted, literal(u"'", u"'", false, characterOnly)};
        spec.supportsBracketAttributes = true;
        break;
    case L::go:
        spec.lineComments = {u"//"};
        spec.blockComments = {slashStar};
        spec.strings = {backtickMultiLine, doubleQuoted};
        break;
    case L::json:
        spec.lineComments = {u"//"};
        spec.blockComments = {slashStar};
        spec.strings = {doubleQuoted};
        break;
    case L::c:
        spec.lineComments = {u"//"};
        spec.blockComments = {slashStar};
        spec.strings = {doubleQuoted, literal(u"'", u"'", false, characterOnly)};
        spec.supportsPreprocessor = true;
        spec.supportsAttributes = true;
        break;
    case L::shell:
        spec.lineComments = {u"#"};
        // $'a\'b' is one literal because its opener is longer and allows escapes, while 'a\'
        // already closes at its second quote.
        spec.strings = {literal(u"$'", u"'"), doubleQuoted, literal(u"'", u"'", false, false, noEscapes)};
        spec.lineCommentNeedsWordBoundary = true;
        break;
    case L::sql:
        spec.lineComments = {u"--"};
        spec.blockComments = {slashStar};
        spec.strings = {doubleQuoted, singleQuoted};
        spec.caseInsensitiveKeywords = true;
        break;
    case L::ruby:
        spec.lineComments = {u"#"};
        spec.strings = {doubleQuoted, singleQuoted};
        break;
    case L::php:
        spec.lineComments = {u"//", u"#"};
        spec.blockComments = {slashStar};
        spec.strings = {doubleQuoted, singleQuoted};
        break;
    case L::html:
    case L::css:
    case L::yaml:
        break;
    }
    return spec;
}

// ASCII upper case into `buffer`: identifiers reaching the word sets are ASCII.
QStringView upperCased(QStringView word, QVarLengthArray<char16_t, 32>& buffer)
{
    buffer.resize(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t unit = word[i].unicode();
        buffer[i] = (unit >= u'a' && unit <= u'z') ? char16_t(unit - u'a' + u'A') : unit;
    }
    // The view points into the caller's buffer and is valid only while that buffer lives
    // unchanged.
    return QStringView(buffer.constData(), buffer.size());
}

} // namespace

const StringSpec* LanguageSpec::stringSpec(const Scanner& scanner) const
{
    const StringSpec* chosen = nullptr;
    for (const StringSpec& candidate : strings) {
        // The strict ">" keeps the earlier of two equally long openers. In Python, """ matches
        // both the one- and the three-character opener and the longer wins, while "a" matches only
        // the short one. characterLiteralOnly is not looked at here, so the caller has to apply
        // it.
        if ((!chosen || candidate.open.size() > chosen->open.size()) && scanner.startsWith(candidate.open))
            chosen = &candidate;
    }
    return chosen;
}

const LanguageSpec& spec(SyntaxLanguage language)
{
    // Built once, on first use; a function-local static is safe to reach from two threads.
    static const std::array<LanguageSpec, 15> specs = [] {
        std::array<LanguageSpec, 15> made;
        // The index is the enum value, so the enumerators must run from 0 to 14 without gaps. A
        // new language needs a larger array, or spec() would index past its end.
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = makeSpec(static_cast<SyntaxLanguage>(i));
        return made;
    }();
    return specs[static_cast<std::size_t>(language)];
}

SyntaxScope scope(QStringView word, const LanguageSpec& spec, const Scanner& scanner)
{
    // The word sets come before the look-ahead, so "if (" stays a keyword instead of becoming a
    // function.
    if (spec.keywords->contains(word))
        return SyntaxScope::keyword;
    if (spec.caseInsensitiveKeywords) {
        // A word longer than every table word matches nothing: skip the upper-casing.
        if (word.size() <= std::max(spec.keywords->longestWord(), spec.types->longestWord())) {
            QVarLengthArray<char16_t, 32> buffer;
            const QStringView upper = upperCased(word, buffer);
            if (spec.keywords->contains(upper))
                return SyntaxScope::keyword;
            // Keywords were tried in both forms by now, so a word found in both sets is a keyword.
            // For SQL, "select" is looked up as written and then as "SELECT".
            if (spec.types->contains(word) || spec.types->contains(upper))
                return SyntaxScope::type;
        }
    } else if (spec.types->contains(word)) {
        return SyntaxScope::type;
    }
    // This comes before the capital-letter test: "Point(" is a function, "Point p" a type.
    if (scanner.nextNonSpace() == u"(")
        return SyntaxScope::function;
    // Identifiers are ASCII, so an upper-case first letter is A-Z.
    if (!word.isEmpty() && word[0] >= u'A' && word[0] <= u'Z')
        return SyntaxScope::type;
    return SyntaxScope::plain;
}

} // namespace BorvaneMarkdown::SyntaxHighlighter
