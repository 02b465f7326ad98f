/*
 * Turns a token list into one line of text, so that a test can compare tokens with a readable
 * expected string.
 */
#include "TokenTestSupport.h"

#include "selftest/SyntaxEnumNames.h"

#include <QStringList>

namespace BorvaneMarkdown::TokenTestSupport {

QString describe(QStringView code, const std::vector<SyntaxToken>& tokens)
{
    QStringList parts;
    for (const SyntaxToken& token : tokens) {
        QString text = code.mid(token.range.location, token.range.length).toString();
        // Escaping comes after the cut, so locations still count units of the original code,
        // although a line feed now shows as two characters.
        text.replace(u'\n', QStringLiteral("\\n"))
            .replace(u'\r', QStringLiteral("\\r"))
            .replace(u'\t', QStringLiteral("\\t"));
        parts.append(SelfTestValues::EnumName<SyntaxScope>::caseName(token.scope) + u'@'
            + QString::number(token.range.location) + u' ' + text);
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace BorvaneMarkdown::TokenTestSupport
