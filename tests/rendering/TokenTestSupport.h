#pragma once

#include "rendering/SyntaxHighlighter.h"

#include <QString>

#include <ostream>
#include <vector>

// Failed comparisons of texts print the text itself.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}

namespace BorvaneMarkdown::TokenTestSupport {

// A test text written as a UTF-16 literal, non-ASCII characters included.
inline QString s(const char16_t* text) { return QString::fromUtf16(text); }

// One tokenizer case: code in a language and its tokens written as by describe().
struct TokenCase {
    SyntaxLanguage language;
    QString code;
    QString expected;
};

// Tokens as "scope@location text", joined by " | "; LF, CR and tab in the text are
// written \n, \r and \t. No tokens: an empty text.
QString describe(QStringView code, const std::vector<SyntaxToken>& tokens);

// The case tables of the tokenizer suites, for the property test to run every
// input through every language.
const std::vector<TokenCase>& codeTokenCases();
const std::vector<TokenCase>& markupTokenCases();

} // namespace BorvaneMarkdown::TokenTestSupport
