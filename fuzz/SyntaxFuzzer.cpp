// The code highlighter, every language: the first byte picks the language, the rest
// is the code. Tokens are sorted, never overlap, lie within the code, are at least
// one unit long, are never plain and never split a user-perceived character.

#include "FuzzSupport.h"

#include "rendering/SyntaxHighlighter.h"

#include <algorithm>

using namespace BorvaneMarkdown;

namespace {

constexpr SyntaxLanguage languages[] = {
    SyntaxLanguage::swift, SyntaxLanguage::python, SyntaxLanguage::javascript, SyntaxLanguage::typescript,
    SyntaxLanguage::rust,  SyntaxLanguage::go,     SyntaxLanguage::json,       SyntaxLanguage::c,
    SyntaxLanguage::shell, SyntaxLanguage::html,   SyntaxLanguage::css,        SyntaxLanguage::yaml,
    SyntaxLanguage::sql,   SyntaxLanguage::ruby,   SyntaxLanguage::php,
};

void checkTokens(const std::vector<SyntaxToken>& tokens, const QString& code)
{
    const std::vector<qsizetype> boundaries = Fuzz::characterBoundaries(code);
    auto isBoundary = [&boundaries](qsizetype offset) {
        return std::binary_search(boundaries.begin(), boundaries.end(), offset);
    };
    qsizetype previousEnd = 0;
    for (const SyntaxToken& token : tokens) {
        FUZZ_CHECK(token.scope != SyntaxScope::plain);
        FUZZ_CHECK(token.range.length >= 1);
        FUZZ_CHECK(Fuzz::isInside(token.range, code.size()));
        FUZZ_CHECK(token.range.location >= previousEnd);
        FUZZ_CHECK(isBoundary(token.range.location));
        FUZZ_CHECK(isBoundary(token.range.end()));
        previousEnd = token.range.end();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const SyntaxLanguage language = languages[data[0] % std::size(languages)];
    const QString code = Fuzz::text(data + 1, size - 1);
    const std::vector<SyntaxToken> tokens = SyntaxHighlighter::tokens(code, language);
    checkTokens(tokens, code);
    if (code.isEmpty())
        FUZZ_CHECK(tokens.empty());

    // In pieces: both sides of the first line break, as an edit that splits a block
    // leaves them (the tail starts on the line break).
    const qsizetype cut = code.indexOf(u'\n');
    if (cut > 0) {
        const QString head = code.left(cut);
        checkTokens(SyntaxHighlighter::tokens(head, language), head);
        const QString tail = code.mid(cut);
        checkTokens(SyntaxHighlighter::tokens(tail, language), tail);
    }
    return 0;
}
