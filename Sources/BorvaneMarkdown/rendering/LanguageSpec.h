#pragma once

#include "rendering/SyntaxLanguage.h"
#include "rendering/SyntaxScanner.h"
#include "rendering/SyntaxTables.h"

#include <QStringView>

#include <vector>

namespace BorvaneMarkdown::SyntaxHighlighter {

// A delimited comment ("/*" ... "*/").
struct BlockCommentSpec {
    QStringView open;
    QStringView close;
};

// A string or character literal's delimiters.
struct StringSpec {
    QStringView open;
    QStringView close;
    // The literal may run over line breaks; otherwise a line break ends it, outside it.
    bool allowsNewline = false;
    // The opener counts only where Scanner::looksLikeCharacterLiteral() holds.
    bool characterLiteralOnly = false;
    // A backslash passes the character after it. Raw literals (Rust's r"..",
    // Swift's #".."#) and shell's single quotes have no escapes: there "\" before
    // the closing quote is text, and the quote closes.
    bool backslashEscapes = true;
};

// The lexical rules of one table-driven language.
struct LanguageSpec {
    const SyntaxTables::WordSet* keywords = nullptr; // never null; shared, built once
    const SyntaxTables::WordSet* types = nullptr; // never null; shared, built once
    // Markers of comments that run to the end of the line, tried in order.
    std::vector<QStringView> lineComments;
    // A line comment marker counts only at a word boundary (shell's "$#" is none).
    bool lineCommentNeedsWordBoundary = false;
    // A word also matches the keyword and type sets in its upper-case form.
    bool caseInsensitiveKeywords = false;
    std::vector<BlockCommentSpec> blockComments; // tried in order
    std::vector<StringSpec> strings;
    // A "#" that is the first non-blank character of its line starts a directive.
    bool supportsPreprocessor = false;
    // "@" followed by a word marks an attribute.
    bool supportsAttributes = false;
    // "#[" opens a list of attributes that "]" closes.
    bool supportsBracketAttributes = false;

    // The string whose opener the text at the scanner's position begins with: the
    // longest opener, the earliest in the list among equally long ones; null when
    // none matches.
    const StringSpec* stringSpec(const Scanner& scanner) const;
};

// The rules of `language`, built once and shared. html, css and yaml have their
// own tokenizers; their spec holds only their keyword words and no other rule.
const LanguageSpec& spec(SyntaxLanguage language);

// The scope of an identifier `word` that the scanner stands just after: a keyword,
// a type (also tried upper-cased with caseInsensitiveKeywords), a function when the
// next non-blank character is "(", a type when it is capitalised; otherwise plain.
SyntaxScope scope(QStringView word, const LanguageSpec& spec, const Scanner& scanner);

} // namespace BorvaneMarkdown::SyntaxHighlighter
