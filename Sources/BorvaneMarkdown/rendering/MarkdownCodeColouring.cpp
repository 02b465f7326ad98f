#include "rendering/Markdown.h"

#include "platform/Unicode.h"
#include "rendering/CodeFence.h"
#include "rendering/SyntaxHighlighter.h"
#include "rendering/SyntaxScopeColor.h"

namespace BorvaneMarkdown {

namespace {

// The parsed tree keeps no fence info, so a fenced code node is paired with the raw
// fence whose code is the same text; CR LF and LF count as the same line break.
QString comparable(QStringView code)
{
    return Unicode::trimmedNewlines(code).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

void MarkdownRenderer::beginCodeFences(const QString& markdown)
{
    m_pendingFences.clear();
    for (const CodeBlock& block : CodeFence::blocks(markdown))
        m_pendingFences[comparable(block.code)].push_back(block.info);
}

std::optional<SyntaxLanguage> MarkdownRenderer::language(const QString& code)
{
    const auto fences = m_pendingFences.find(comparable(code));
    if (fences == m_pendingFences.end() || fences->empty())
        return std::nullopt;
    const QString info = fences->front();
    fences->pop_front();
    return detectLanguage(info);
}

void MarkdownRenderer::colourCode(AttributedString& block, const QString& code, bool fenced)
{
    // Only a fenced block may take a fence: an indented block with the same code
    // as a later fence must neither be coloured nor steal that fence.
    if (!fenced)
        return;
    const std::optional<SyntaxLanguage> language = this->language(code);
    if (!language || code.isEmpty())
        return;
    for (const SyntaxToken& token : SyntaxHighlighter::tokens(code, *language)) {
        const std::optional<Color> color = syntaxScopeColor(token.scope, m_palette);
        if (!color || token.range.length < 1 || token.range.end() > block.length())
            continue;
        TextAttributes coloured;
        coloured.foreground = *color;
        block.addAttributes(token.range, coloured);
    }
}

} // namespace BorvaneMarkdown
