/*
 * Turns Markdown text into one styled string plus a list of its headings. A render resets the
 * shared state, parses the text into a tree and walks it depth first, with each node appending its
 * runs to the end of m_out. Fonts and links in force are kept on stacks that currentAttrs reads,
 * so text nodes need not know what encloses them. Blocks note the length of m_out before their
 * children run, then restyle the range those children added. That makes order matter: an enclosing
 * block's styling is applied after that of the blocks inside it.
 */
#include "rendering/Markdown.h"

#include "platform/Unicode.h"
#include "rendering/MarkdownNode.h"
#include "rendering/WikiLinkScanner.h"

namespace BorvaneMarkdown {

namespace {

// Multiplies the body size: at a body size of 20, level 2 gives 29 and levels 4 to 6 all give
// 22.4.
double headingScale(int level)
{
    switch (level) {
    case 1: return 1.7;
    case 2: return 1.45;
    case 3: return 1.25;
    default: return 1.12;
    }
}

// A balanced push and pop around a scope of the walk, so every early return and
// every path through a node leaves the stacks as it found them.
template <typename T> class ScopedPush {
public:
    // The scope has to be a named variable: an unnamed temporary would pop at the end of its own
    // statement, before the children are rendered. It holds the stack by reference, so the stack
    // must outlive it.
    ScopedPush(std::vector<T>& stack, T value) : m_stack(stack) { m_stack.push_back(std::move(value)); }
    ~ScopedPush() { m_stack.pop_back(); }
    ScopedPush(const ScopedPush&) = delete;
    ScopedPush& operator=(const ScopedPush&) = delete;

private:
    std::vector<T>& m_stack;
};

} // namespace

MarkdownRenderer::MarkdownRenderer(const QUrl& baseURL, double fontSize, const ThemePalette& palette,
                                   bool renderSoftBreaksAsLineBreaks)
    : m_baseURL(baseURL), m_fontSize(fontSize), m_palette(palette),
      m_renderSoftBreaksAsLineBreaks(renderSoftBreaksAsLineBreaks)
{
}

MarkdownRenderer::~MarkdownRenderer() = default;

Font MarkdownRenderer::bodyFont() const { return Font::system(m_fontSize); }

// Starts from cleared state, so one renderer can be used for several documents in turn. The fences
// are collected before the walk because code blocks take their language from them as they are
// reached.
RenderedDocument MarkdownRenderer::render(const QString& markdown)
{
    m_out = AttributedString();
    m_headings.clear();
    m_fontStack = {bodyFont()};
    m_linkStack.clear();
    m_codeDepth = 0;
    m_taskPrefixToStrip = 0;
    m_newlineReplacement.reset();
    m_depth = 0;
    m_pictures = PictureLoader(m_pictureTiming);
    beginCodeFences(markdown);

    std::optional<MarkdownTree> tree = MarkdownTree::parse(markdown);
    // The callback runs only after a successful parse, and its returning false abandons the
    // render; both cases give an empty document.
    if (!tree || (m_afterParse && !m_afterParse()))
        return {};
    for (const MarkdownNode& child : tree->document().children())
        renderNode(child, Ctx{});
    // The tree is done with; freeing it before the paragraph pass keeps it out of
    // the render's peak memory.
    tree.reset();

    // Runs last and over the whole text, so it also reaches the styles that lists and tables set.
    // It changes one field and leaves their indents, stops and spacing alone.
    updateParagraphs({0, m_out.length()}, [](ParagraphStyle& style) { style.lineHeightMultiple = 1.45; });
    RenderedDocument result{std::move(m_out), std::move(m_headings)};
    // A moved-from string has no promised content, so both members are put back to a known empty
    // state.
    m_out = AttributedString();
    m_headings.clear();
    return result;
}

void MarkdownRenderer::renderChildren(const MarkdownNode& node, Ctx ctx)
{
    for (const MarkdownNode& child : node.children())
        renderNode(child, ctx);
}

// m_depth counts the nodes open on the current path, inline ones included. Cases must leave the
// switch with break: a return would skip the decrement and bring the cap one level closer for the
// rest of the render.
void MarkdownRenderer::renderNode(const MarkdownNode& node, Ctx ctx)
{
    // Past the cap, the subtree's text is appended without further structure: no
    // input may exhaust the stack, and the per-level passes over nested ranges
    // (quote colours, list indents) stay bounded.
    if (m_depth >= maxNestingDepth) {
        renderFlattened(node);
        return;
    }
    ++m_depth;
    switch (node.kind()) {
    case MarkdownNode::Kind::table: renderTable(node, ctx); break;
    // renderTable walks rows and cells itself and renders a cell's children directly, so a row or
    // cell that arrives here on its own draws nothing.
    case MarkdownNode::Kind::tableRow:
    case MarkdownNode::Kind::tableCell: break;
    case MarkdownNode::Kind::strikethrough: {
        const qsizetype start = m_out.length();
        renderChildren(node, ctx);
        TextAttributes struck;
        struck.strikethrough = 1;
        if (m_out.length() > start)
            m_out.addAttributes({start, m_out.length() - start}, struck);
        break;
    }
    case MarkdownNode::Kind::document:
    case MarkdownNode::Kind::item: renderChildren(node, ctx); break;
    case MarkdownNode::Kind::blockQuote: renderBlockQuote(node, ctx); break;
    case MarkdownNode::Kind::list: renderList(node, ctx); break;
    case MarkdownNode::Kind::codeBlock: renderCodeBlock(node); break;
    // Raw HTML is left out of the output, here and in flattened text.
    case MarkdownNode::Kind::htmlBlock:
    case MarkdownNode::Kind::htmlInline: break;
    case MarkdownNode::Kind::paragraph:
        renderChildren(node, ctx);
        appendBlockBreak(ctx.tight);
        break;
    case MarkdownNode::Kind::heading: renderHeading(node, ctx); break;
    case MarkdownNode::Kind::thematicBreak: {
        TextAttributes rule;
        rule.font = bodyFont();
        rule.foreground = m_palette.separator;
        appendRun(QString(36, QChar(0x2500)), rule);
        appendBlockBreak(false);
        break;
    }
    case MarkdownNode::Kind::text: appendInlineText(node.literal()); break;
    case MarkdownNode::Kind::softBreak:
        // While a table cell is rendered the replacement is a space and overrides the soft break
        // setting, since a newline would split the table row.
        appendRun(m_newlineReplacement.value_or(m_renderSoftBreaksAsLineBreaks ? QStringLiteral("\n")
                                                                                : QStringLiteral(" ")),
                  currentAttrs());
        break;
    case MarkdownNode::Kind::lineBreak:
        appendRun(m_newlineReplacement.value_or(QStringLiteral("\n")), currentAttrs());
        break;
    case MarkdownNode::Kind::code: renderInlineCode(node); break;
    case MarkdownNode::Kind::emphasis: renderFontScope(node, ctx, false); break;
    case MarkdownNode::Kind::strong: renderFontScope(node, ctx, true); break;
    case MarkdownNode::Kind::link: renderLink(node, ctx); break;
    case MarkdownNode::Kind::image: renderImage(node); break;
    default: renderChildren(node, ctx); break;
    }
    --m_depth;
}

// A node is pushed once to open and again, marked visited, to close. For a paragraph holding texts
// a and b, the closing entry lies under b and a, so a and b are written first and the newline
// follows them.
void MarkdownRenderer::renderFlattened(const MarkdownNode& node)
{
    // An explicit stack instead of recursion; text keeps the current attributes and
    // each block ends its line.
    std::vector<std::pair<MarkdownNode, bool>> stack{{node, false}};
    while (!stack.empty()) {
        // This has to be a copy, because pop_back destroys the element it came from.
        auto [current, visited] = stack.back();
        stack.pop_back();
        const MarkdownNode::Kind kind = current.kind();
        const bool isBlock = kind == MarkdownNode::Kind::paragraph || kind == MarkdownNode::Kind::heading
            || kind == MarkdownNode::Kind::codeBlock || kind == MarkdownNode::Kind::tableRow;
        if (visited) {
            if (isBlock)
                appendRun(QStringLiteral("\n"), currentAttrs());
            continue;
        }
        // Here continue moves on to the next stack entry, so the node's children and closing step
        // are skipped; break goes on to push them.
        switch (kind) {
        case MarkdownNode::Kind::text:
        case MarkdownNode::Kind::code: appendRun(current.literal(), currentAttrs()); continue;
        case MarkdownNode::Kind::codeBlock: appendRun(current.literal(), currentAttrs()); break;
        case MarkdownNode::Kind::softBreak:
        case MarkdownNode::Kind::lineBreak: appendRun(QStringLiteral(" "), currentAttrs()); continue;
        case MarkdownNode::Kind::htmlBlock:
        case MarkdownNode::Kind::htmlInline: continue;
        // With no tab stops in flattened text, this space is what keeps neighbouring cells apart.
        case MarkdownNode::Kind::tableCell: appendRun(QStringLiteral(" "), currentAttrs()); break;
        default: break;
        }
        stack.emplace_back(current, true);
        const std::vector<MarkdownNode> children = current.children();
        // The last entry pushed is the first popped, so children go on in reverse to come out in
        // source order.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.emplace_back(*child, false);
    }
}

// The innermost font and link win, and a link also replaces the text colour. No paragraph style is
// set here; blocks add theirs afterwards.
TextAttributes MarkdownRenderer::currentAttrs() const
{
    TextAttributes attributes;
    attributes.font = m_fontStack.empty() ? bodyFont() : m_fontStack.back();
    attributes.foreground = m_palette.text;
    if (!m_linkStack.empty()) {
        attributes.link = m_linkStack.back();
        attributes.foreground = m_palette.link;
    }
    return attributes;
}

void MarkdownRenderer::appendRun(const QString& text, const TextAttributes& attributes)
{
    m_out.append(text, attributes);
}

// Uses the body font and no link, whatever scope is open. Two newlines leave an empty paragraph
// between blocks, while a tight list gets just one.
void MarkdownRenderer::appendBlockBreak(bool tight)
{
    TextAttributes attributes;
    attributes.font = bodyFont();
    attributes.foreground = m_palette.text;
    appendRun(tight ? QStringLiteral("\n") : QStringLiteral("\n\n"), attributes);
}

void MarkdownRenderer::appendInlineText(const QString& literal)
{
    QString text = literal;
    // The count is in grapheme clusters, while mid needs a string offset, hence the end of the
    // last stripped cluster. With a count of 4, "[x] Buy" becomes "Buy".
    if (m_taskPrefixToStrip >= 1) {
        const std::vector<TextRange> characters = Unicode::graphemeClusters(text);
        if (characters.size() >= static_cast<std::size_t>(m_taskPrefixToStrip))
            text = text.mid(characters[static_cast<std::size_t>(m_taskPrefixToStrip) - 1].end());
    }
    // Cleared even if nothing is left to draw, so later text nodes of the same item keep their
    // full text.
    m_taskPrefixToStrip = 0;
    if (text.isEmpty())
        return;
    // Inside a link, wiki link syntax stays literal, so a link never contains another one.
    if (m_codeDepth > 0 || !m_linkStack.empty()) {
        appendRun(text, currentAttrs());
        return;
    }
    // The cursor marks the end of what has been written, which relies on matches arriving in order
    // and not overlapping. In a text of 12 units with a match at 4 of length 5, units 0 to 3 are
    // copied, then the label, then units 9 to 11.
    qsizetype cursor = 0;
    for (const WikiLinkMatch& match : WikiLinkScanner::matches(text)) {
        if (cursor < match.whole.location)
            appendRun(text.mid(cursor, match.whole.location - cursor), currentAttrs());
        const QString target = text.mid(match.target.location, match.target.length);
        const QString label = match.label ? text.mid(match.label->location, match.label->length) : target;
        // A target that does not resolve still shows its label, as ordinary text.
        if (const std::optional<QUrl> url = resolveWikilink(target)) {
            ScopedPush<QUrl> link(m_linkStack, *url);
            appendRun(label, currentAttrs());
        } else {
            appendRun(label, currentAttrs());
        }
        cursor = match.whole.end();
    }
    if (cursor < text.size())
        appendRun(text.mid(cursor), currentAttrs());
}

// Starting from the current attributes keeps an enclosing link and its colour, but the font is
// replaced outright, so surrounding bold or italic does not carry over.
void MarkdownRenderer::renderInlineCode(const MarkdownNode& node)
{
    ++m_codeDepth;
    TextAttributes attributes = currentAttrs();
    attributes.font = Font::monospaced(m_fontSize * 0.95);
    attributes.background = m_palette.codeBackground;
    appendRun(node.literal(), attributes);
    --m_codeDepth;
}

void MarkdownRenderer::renderFontScope(const MarkdownNode& node, Ctx ctx, bool bold)
{
    // Building on the innermost font rather than the body font lets emphasis nest, and bases
    // strong text in a heading on the heading's font.
    const Font base = m_fontStack.empty() ? bodyFont() : m_fontStack.back();
    ScopedPush<Font> scope(m_fontStack, bold ? base.withBoldTrait() : base.withItalicTrait());
    renderChildren(node, ctx);
}

void MarkdownRenderer::renderLink(const MarkdownNode& node, Ctx ctx)
{
    const std::optional<QUrl> url = resolveLink(node.url());
    // An unresolved destination drops the link but keeps its text and inner formatting.
    if (!url) {
        renderChildren(node, ctx);
        return;
    }
    ScopedPush<QUrl> link(m_linkStack, *url);
    renderChildren(node, ctx);
}

void MarkdownRenderer::renderHeading(const MarkdownNode& node, Ctx ctx)
{
    const int level = node.headingLevel();
    const qsizetype start = m_out.length();
    {
        ScopedPush<Font> font(m_fontStack, Font::boldSystem(m_fontSize * headingScale(level)));
        renderChildren(node, ctx);
    }
    const qsizetype length = m_out.length() - start;
    // A heading that produced no text gets no entry in the list, though its block break is still
    // written. The range is measured before that break, so it covers the title alone.
    if (length >= 1) {
        const TextRange range{start, length};
        Heading heading;
        heading.level = std::clamp(level, 1, 6);
        heading.title = Unicode::trimmedWhitespace(QStringView(m_out.string()).mid(start, length)).toString();
        heading.range = range;
        heading.sourceLine = std::max(1, node.startLine());
        m_headings.push_back(heading);
        applyTextColor(m_palette.heading, range);
        if (level == 1 || level == 2) {
            TextAttributes kern;
            kern.kern = level == 1 ? -0.4 : -0.25;
            m_out.addAttributes(range, kern);
        }
        // Levels 1 and 2 get 18 before, deeper ones 12. In a list, renderList later overwrites
        // paragraphSpacing but leaves the spacing before.
        updateParagraphs(range, [level](ParagraphStyle& style) {
            style.paragraphSpacingBefore = level < 3 ? 18 : 12;
            style.paragraphSpacing = 8;
        });
    }
    appendBlockBreak(false);
}

void MarkdownRenderer::updateParagraphs(TextRange range, const std::function<void(ParagraphStyle&)>& change)
{
    m_out.updateParagraphs(range, change);
}

// Runs with a link keep their colour. Other colours in the range are replaced, so a heading inside
// a quote ends up in the quote's colour, because the quote is coloured after its children.
void MarkdownRenderer::applyTextColor(const Color& color, TextRange range)
{
    m_out.modifyAttributes(range, [&color](TextAttributes& attributes) {
        if (!attributes.link)
            attributes.foreground = color;
    });
}

// "Hello, World_1!" gives "hello-world_1". Runs of spaces are not collapsed, so "a & b" gives
// "a--b", and equal titles give equal slugs.
QString Heading::slugify(const QString& text)
{
    const QString lower = Unicode::lowercased(text);
    QString slug;
    slug.reserve(lower.size());
    for (qsizetype i = 0; i < lower.size();) {
        const char32_t scalar = Unicode::firstScalar(QStringView(lower).mid(i));
        // A character outside the basic plane takes two UTF-16 units; stepping by its full width
        // copies or drops the pair as a whole.
        const qsizetype width = QChar::requiresSurrogates(scalar) ? 2 : 1;
        if (scalar == U' ')
            slug += u'-';
        else if (scalar == U'-' || scalar == U'_' || Unicode::isLetterMarkOrNumber(scalar))
            slug += QStringView(lower).mid(i, width);
        i += width;
    }
    return slug;
}

} // namespace BorvaneMarkdown
