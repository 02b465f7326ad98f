/*
 * Renders code blocks and images into the attributed output. A code block is styled as one run and
 * then coloured by colourCode(), while an image becomes an attachment when its source resolves to
 * a URL and m_pictures can supply a picture for it. Every other image falls back to a text
 * placeholder worded from plainText() or the raw source.
 */
#include "rendering/Markdown.h"

#include "platform/Unicode.h"
#include "rendering/MarkdownNode.h"

namespace BorvaneMarkdown {

void MarkdownRenderer::renderCodeBlock(const MarkdownNode& node)
{
    QString code = node.literal();
    // Only a final lone LF is dropped: a final CR LF is one character that is not LF.
    if (code.endsWith(u'\n') && !code.endsWith(QStringLiteral("\r\n")))
        code.chop(1);

    ParagraphStyle style;
    style.headIndent = 14;
    style.firstLineHeadIndent = 14;
    style.tailIndent = 0;
    style.paragraphSpacingBefore = 10;
    style.paragraphSpacing = 10;
    style.lineSpacing = 4;
    TextAttributes attributes;
    attributes.font = Font::monospaced(m_fontSize * 0.95);
    attributes.foreground = m_palette.codeText;
    attributes.background = m_palette.codeBackground;
    attributes.paragraphStyle = style;

    // The code sits at offset 0 and the line breaks come after it, so token ranges measured on
    // code fit block unchanged. The breaks carry the same style and background as the code.
    AttributedString block(code + QStringLiteral("\n\n"), attributes);
    colourCode(block, code, node.isFenced());
    m_out.append(block);
}

std::optional<QUrl> MarkdownRenderer::resolveImageURL(const QString& source) const
{
    const QString text = Unicode::trimmedWhitespace(source).toString();
    if (text.isEmpty() || text.startsWith(u'#'))
        return std::nullopt;
    // Written percent-encoded like the relative paths that appendingToBase() decodes.
    if (text.startsWith(u'/'))
        return QUrl::fromLocalFile(QUrl::fromPercentEncoding(text.toUtf8()));
    const QUrl withScheme(text, QUrl::StrictMode);
    // A valid URL with a scheme stops here, file: included; a text such as img/a.png has none and
    // is resolved against the base.
    if (withScheme.isValid() && !withScheme.scheme().isEmpty())
        return std::nullopt; // never fetched or read
    return appendingToBase(text);
}

QString MarkdownRenderer::plainText(const MarkdownNode& node)
{
    QString text;
    std::vector<MarkdownNode> stack{node};
    while (!stack.empty()) {
        const MarkdownNode current = stack.back();
        stack.pop_back();
        const MarkdownNode::Kind kind = current.kind();
        if (kind == MarkdownNode::Kind::text || kind == MarkdownNode::Kind::code)
            text += current.literal();
        const std::vector<MarkdownNode> children = current.children();
        // Children go on in reverse so that the first is popped first and the text comes out in
        // document order, without recursion however deep the nesting.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.push_back(*child);
    }
    return text;
}

void MarkdownRenderer::renderImage(const MarkdownNode& node)
{
    const QString source = node.url();
    const QString alternative = plainText(node);
    if (const std::optional<QUrl> url = resolveImageURL(source)) {
        if (std::shared_ptr<const TextAttachment> picture = m_pictures.attachment(url->toLocalFile())) {
            TextAttributes attachment;
            attachment.attachment = std::move(picture);
            appendRun(QString(QChar::ObjectReplacementCharacter), attachment);
            TextAttributes lineEnd;
            lineEnd.font = bodyFont();
            appendRun(QStringLiteral("\n"), lineEnd);
            return;
        }
    }
    TextAttributes placeholder;
    placeholder.font = bodyFont();
    placeholder.foreground = m_palette.blockquote;
    // Alternative text Logo gives [image: Logo]; with none, the source takes its place.
    appendRun(QStringLiteral("[image: ") + (alternative.isEmpty() ? source : alternative) + u']', placeholder);
}

} // namespace BorvaneMarkdown
