/*
 * Wraps the cmark-gfm C API in Qt and standard types. MarkdownTree::parse() encodes the text as
 * UTF-8, feeds it to a parser with the extensions attached and hands the resulting document to a
 * tree that owns it. MarkdownNode methods then ask the C node behind m_node on each call, so
 * nothing is cached between calls.
 */
#include "rendering/MarkdownNode.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstring>
#include <mutex>

namespace BorvaneMarkdown {

namespace {

// The C getters may return null, for instance for a node that has no URL; callers then get an
// empty string.
QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

} // namespace

MarkdownNode::Kind MarkdownNode::kind() const
{
    // Extension nodes get their type codes at run time, so they are known by name.
    if (const char* name = cmark_node_get_type_string(m_node)) {
        if (std::strcmp(name, "table") == 0)
            return Kind::table;
        // Header and body rows share one kind; isTableHeaderRow() tells them apart.
        if (std::strcmp(name, "table_row") == 0 || std::strcmp(name, "table_header") == 0)
            return Kind::tableRow;
        if (std::strcmp(name, "table_cell") == 0)
            return Kind::tableCell;
        if (std::strcmp(name, "strikethrough") == 0)
            return Kind::strikethrough;
    }
    switch (cmark_node_get_type(m_node)) {
    case CMARK_NODE_DOCUMENT: return Kind::document;
    case CMARK_NODE_BLOCK_QUOTE: return Kind::blockQuote;
    case CMARK_NODE_LIST: return Kind::list;
    case CMARK_NODE_ITEM: return Kind::item;
    case CMARK_NODE_CODE_BLOCK: return Kind::codeBlock;
    case CMARK_NODE_HTML_BLOCK: return Kind::htmlBlock;
    case CMARK_NODE_CUSTOM_BLOCK: return Kind::customBlock;
    case CMARK_NODE_PARAGRAPH: return Kind::paragraph;
    case CMARK_NODE_HEADING: return Kind::heading;
    case CMARK_NODE_THEMATIC_BREAK: return Kind::thematicBreak;
    case CMARK_NODE_TEXT: return Kind::text;
    case CMARK_NODE_SOFTBREAK: return Kind::softBreak;
    case CMARK_NODE_LINEBREAK: return Kind::lineBreak;
    case CMARK_NODE_CODE: return Kind::code;
    case CMARK_NODE_HTML_INLINE: return Kind::htmlInline;
    case CMARK_NODE_CUSTOM_INLINE: return Kind::customInline;
    case CMARK_NODE_EMPH: return Kind::emphasis;
    case CMARK_NODE_STRONG: return Kind::strong;
    case CMARK_NODE_LINK: return Kind::link;
    case CMARK_NODE_IMAGE: return Kind::image;
    // Types without a case, such as footnotes, land here, and the renderer then just renders their
    // children.
    default: return Kind::other;
    }
}

QString MarkdownNode::literal() const { return fromUtf8(cmark_node_get_literal(m_node)); }

QString MarkdownNode::url() const { return fromUtf8(cmark_node_get_url(m_node)); }

int MarkdownNode::headingLevel() const { return cmark_node_get_heading_level(m_node); }

int MarkdownNode::startLine() const { return cmark_node_get_start_line(m_node); }

int MarkdownNode::startColumn() const { return cmark_node_get_start_column(m_node); }

bool MarkdownNode::isOrderedList() const { return cmark_node_get_list_type(m_node) == CMARK_ORDERED_LIST; }

bool MarkdownNode::isTightList() const { return cmark_node_get_list_tight(m_node) != 0; }

int MarkdownNode::listStart() const { return cmark_node_get_list_start(m_node); }

bool MarkdownNode::isFenced() const
{
    // cmark writes the fence's length, offset and character through these pointers. Only the
    // return value is used, which is 0 for an indented block and for a node that is no code block.
    int length = 0;
    int offset = 0;
    char character = 0;
    return cmark_node_get_fenced(m_node, &length, &offset, &character) != 0;
}

int MarkdownNode::tableColumns() const { return cmark_gfm_extensions_get_table_columns(m_node); }

std::vector<char> MarkdownNode::tableAlignments() const
{
    std::vector<char> alignments;
    const int columns = tableColumns();
    const uint8_t* raw = cmark_gfm_extensions_get_table_alignments(m_node);
    // cmark gives null for a node that is not a table, and the result is then empty.
    if (!raw)
        return alignments;
    // The bytes are copied, so the vector stays usable after the tree is freed; raw holds one
    // entry per column.
    alignments.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i)
        alignments.push_back(static_cast<char>(raw[i]));
    return alignments;
}

bool MarkdownNode::isTableHeaderRow() const { return cmark_gfm_extensions_get_table_row_is_header(m_node) != 0; }

std::vector<MarkdownNode> MarkdownNode::children() const
{
    std::vector<MarkdownNode> result;
    // Follows the sibling chain, so the result is in document order and is empty for a leaf. Only
    // node pointers are copied, not the nodes.
    for (cmark_node* child = cmark_node_first_child(m_node); child; child = cmark_node_next(child))
        result.emplace_back(child);
    return result;
}

std::optional<MarkdownNode> MarkdownNode::firstChild() const
{
    cmark_node* child = cmark_node_first_child(m_node);
    return child ? std::optional<MarkdownNode>(MarkdownNode(child)) : std::nullopt;
}

std::optional<MarkdownNode> MarkdownNode::nextSibling() const
{
    cmark_node* next = cmark_node_next(m_node);
    return next ? std::optional<MarkdownNode>(MarkdownNode(next)) : std::nullopt;
}

// Freeing the root frees the whole tree beneath it, which is why only the document node has an
// owner.
void MarkdownTree::Free::operator()(cmark_node* node) const { cmark_node_free(node); }

std::optional<MarkdownTree> MarkdownTree::parse(const QString& markdown)
{
    static std::once_flag registered;
    // Registration fills a process-wide list, so call_once keeps concurrent first parses from
    // running it twice. The lookup by name below needs it done.
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });

    cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
    if (!parser)
        return std::nullopt;
    for (const char* name : {"table", "strikethrough", "autolink"}) {
        // An extension that is not found is left out and parsing goes on without it. Attaching
        // comes before feeding because blocks are parsed as the text is fed.
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser, extension);
    }
    // The whole text, by its length: a NUL inside a document must not cut it short.
    const QByteArray utf8 = markdown.toUtf8();
    cmark_parser_feed(parser, utf8.constData(), static_cast<size_t>(utf8.size()));
    // The finished document does not depend on its parser, so the parser is freed at once, on the
    // failure path too.
    cmark_node* document = cmark_parser_finish(parser);
    cmark_parser_free(parser);
    if (!document)
        return std::nullopt;
    return MarkdownTree(document);
}

} // namespace BorvaneMarkdown
