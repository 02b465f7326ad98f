#include "TokenTestSupport.h"

#include "platform/Unicode.h"
#include "rendering/SyntaxHighlighter.h"

#include <gtest/gtest.h>

#include <random>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::TokenTestSupport;

namespace {

constexpr int languageCount = static_cast<int>(SyntaxLanguage::php) + 1;

// Pieces that start, end or break the rules of some language.
const char16_t* const pieces[] = {
    u"a",
    u"Z",
    u"_",
    u"0",
    u"9",
    u"x",
    u"e",
    u".",
    u"-",
    u"+",
    u"\"",
    u"'",
    u"`",
    u"\\",
    u"/",
    u"*",
    u"#",
    u"[",
    u"]",
    u"(",
    u")",
    u"{",
    u"}",
    u":",
    u";",
    u"<",
    u">",
    u"!",
    u"=",
    u"&",
    u"@",
    u"$",
    u"%",
    u" ",
    u"\t",
    u"\n",
    u"\r",
    u"\r\n",
    u"\u00E9",
    u"e\u0301",
    u"\U0001F600",
    u"\u00BD",
    u"\u0663",
    u"\u00A0",
    u"\u2028",
    u"\uFF21",
    u"--",
    u"<!--",
    u"-->",
    u"/*",
    u"*/",
    u"\"\"\"",
    u"'''",
    u"r#\"",
    u"\"#",
    u"#\"",
    u"$'",
    u"0x",
    u"let",
    u"SELECT",
    u"on",
};

std::vector<QString> generatedInputs()
{
    std::mt19937 random(1105);
    std::vector<QString> inputs;
    for (int n = 0; n < 600; ++n) {
        QString text;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i)
            text += QString::fromUtf16(pieces[random() % std::size(pieces)]);
        inputs.push_back(text);
    }
    // Broken UTF-16: lone surrogates at the start, in the middle and at the end.
    inputs.push_back(QString(QChar(0xD83D)) + QStringLiteral("let"));
    inputs.push_back(QStringLiteral("\"a") + QChar(0xDE00) + QStringLiteral("\" // b") + QChar(0xD800));
    return inputs;
}

// Every input of the suite's case tables, then the generated ones.
std::vector<QString> allInputs()
{
    std::vector<QString> inputs;
    for (const TokenCase& c : codeTokenCases())
        inputs.push_back(c.code);
    for (const TokenCase& c : markupTokenCases())
        inputs.push_back(c.code);
    for (const QString& input : generatedInputs())
        inputs.push_back(input);
    return inputs;
}

// Sorted, apart, within the code, at least one unit, never plain, and never
// splitting a user-perceived character.
void expectWellFormed(const QString& code, SyntaxLanguage language)
{
    const std::vector<SyntaxToken> tokens = SyntaxHighlighter::tokens(code, language);
    std::vector<bool> isBoundary(static_cast<std::size_t>(code.size()) + 1, false);
    isBoundary.back() = true;
    for (const TextRange& cluster : Unicode::graphemeClusters(code))
        isBoundary[static_cast<std::size_t>(cluster.location)] = true;
    // Streamed messages are built only on failure: the code may be long.
    auto where = [&](const SyntaxToken& token) {
        return rawValue(language).toStdString() + ": " + code.left(200).toStdString() + " at "
            + std::to_string(token.range.location);
    };
    qsizetype previousEnd = 0;
    for (const SyntaxToken& token : tokens) {
        ASSERT_GE(token.range.location, previousEnd) << where(token);
        ASSERT_GE(token.range.length, 1) << where(token);
        ASSERT_LE(token.range.end(), code.size()) << where(token);
        ASSERT_NE(token.scope, SyntaxScope::plain) << where(token);
        ASSERT_TRUE(isBoundary[static_cast<std::size_t>(token.range.location)]
            && isBoundary[static_cast<std::size_t>(token.range.end())])
            << where(token);
        previousEnd = token.range.end();
    }
}

} // namespace

TEST(TokenProperties, EveryInputGivesSortedTokensWithinTheCodeInEveryLanguage)
{
    for (const QString& code : allInputs()) {
        for (int i = 0; i < languageCount; ++i)
            expectWellFormed(code, static_cast<SyntaxLanguage>(i));
    }
}

TEST(TokenProperties, HostileInputsEndAndStayWellFormed)
{
    const int size = 200000;
    const QString inputs[] = {
        QStringLiteral("/*") + QString(size, u'x'), // unclosed comment
        QStringLiteral("\"") + QString(size, u'\\'), // a string of escapes
        QString(size, u'a'), // one long identifier
        QString(size, u' ') + u'#', // a directive after a long indent
        QStringLiteral("#[") + QString(size, u'('), // unclosed attribute list
        QStringLiteral("a {") + QString(size, u'('), // parentheses that never close
        QString(size / 2, u'<') + QString(size / 2, u'='),
        QStringLiteral(" #").repeated(size / 2),
        QStringLiteral("e\u0301").repeated(size / 2), // nothing but combining sequences
        QStringLiteral("'\r\n").repeated(size / 3),
    };
    for (const QString& code : inputs) {
        for (int i = 0; i < languageCount; ++i)
            expectWellFormed(code, static_cast<SyntaxLanguage>(i));
    }
    const std::vector<SyntaxToken> comment = SyntaxHighlighter::tokens(inputs[0], SyntaxLanguage::c);
    ASSERT_EQ(comment.size(), 1u);
    EXPECT_EQ(comment[0], (SyntaxToken{{0, size + 2}, SyntaxScope::comment}));
}
