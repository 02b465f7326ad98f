#pragma once

#include "platform/TextRange.h"
#include "rendering/SyntaxLanguage.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace BorvaneMarkdown {

// What a token is; each scope but `plain` has its palette colour (syntaxKeyword,
// syntaxString, syntaxComment, syntaxFunction, syntaxType, syntaxNumber).
enum class SyntaxScope { plain, keyword, string, comment, function, type, number };

// One coloured stretch of code: a UTF-16 range relative to the start of the code
// that was tokenized.
struct SyntaxToken {
    TextRange range;
    SyntaxScope scope = SyntaxScope::plain;

    friend constexpr bool operator==(const SyntaxToken&, const SyntaxToken&) = default;
};

// The code highlighter. Every function here returns its tokens in text order,
// never overlapping, each within the code, at least one unit long and never
// `plain`; empty code gives none, and no input fails. The scanners step over
// user-perceived characters (extended grapheme clusters), so a token never splits
// one; a CR LF pair ends a line as an LF does. One pass over the code: linear in
// its length. Safe to call from any thread.
namespace SyntaxHighlighter {

// The one entry point: html, css and yaml go to their own tokenizers, every other
// language to the table-driven one.
std::vector<SyntaxToken> tokens(const QString& code, SyntaxLanguage language);

// The table-driven tokenizer of swift, python, javascript, typescript, rust, go,
// json, c, shell, sql, ruby and php: comments, strings and character literals,
// numbers, keywords, types, function names (a word before "("), capitalised words
// as types, attributes and C preprocessor directives as each language has them.
// Given html, css or yaml it colours only their keyword words.
std::vector<SyntaxToken> codeTokens(QStringView code, SyntaxLanguage language);

// HTML, XML and SVG: comments, tag and attribute names (type), attribute values
// (string). Text between tags gets no tokens.
std::vector<SyntaxToken> htmlTokens(QStringView code);

// CSS: comments, at-rule names and "!important" (keyword), strings, colours and
// dimensions (number), selectors and property names (type), function names in
// values ("url(", "rgba(").
std::vector<SyntaxToken> cssTokens(QStringView code);

// YAML: comments, quoted strings, anchors and aliases (type), numbers, mapping keys
// (type) and the words true false null yes no on off (keyword).
std::vector<SyntaxToken> yamlTokens(QStringView code);

} // namespace SyntaxHighlighter

} // namespace BorvaneMarkdown
