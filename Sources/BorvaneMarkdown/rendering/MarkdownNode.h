#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct cmark_node;

namespace BorvaneMarkdown {

// The one place that talks to cmark-gfm. A MarkdownTree owns a parsed document and
// frees it with its last owner; a MarkdownNode is a light view of one node that is
// valid while its tree lives. Nothing else in the renderer sees a cmark_node.
class MarkdownNode {
public:
    enum class Kind {
        document, blockQuote, list, item, codeBlock, htmlBlock, customBlock, paragraph, heading, thematicBreak,
        text, softBreak, lineBreak, code, htmlInline, customInline, emphasis, strong, link, image,
        table, tableRow, tableCell, strikethrough, other,
    };

    explicit MarkdownNode(cmark_node* node) : m_node(node) {}

    Kind kind() const;
    // The literal of text, code and HTML nodes; "" when there is none.
    QString literal() const;
    // A link's destination or an image's source; "" when there is none.
    QString url() const;
    int headingLevel() const;
    int startLine() const;
    // The 1-based column where the node starts; 0 for a node with no place in the
    // source (the cells the parser adds to pad a short table row).
    int startColumn() const;
    bool isOrderedList() const;
    bool isTightList() const;
    int listStart() const;
    // Whether a code block was written between fences (not indented).
    bool isFenced() const;
    int tableColumns() const;
    // One of 'l', 'c', 'r' or 0 per column.
    std::vector<char> tableAlignments() const;
    bool isTableHeaderRow() const;

    std::vector<MarkdownNode> children() const;
    std::optional<MarkdownNode> firstChild() const;
    std::optional<MarkdownNode> nextSibling() const;

private:
    cmark_node* m_node;
};

class MarkdownTree {
public:
    // Parses the whole text (embedded NUL characters included: the parser turns them
    // into U+FFFD) with the table, strikethrough and autolink extensions. nullopt only
    // when no parser could be made.
    static std::optional<MarkdownTree> parse(const QString& markdown);

    MarkdownNode document() const { return MarkdownNode(m_document.get()); }

private:
    struct Free {
        void operator()(cmark_node* node) const;
    };
    explicit MarkdownTree(cmark_node* document) : m_document(document) {}

    std::unique_ptr<cmark_node, Free> m_document;
};

} // namespace BorvaneMarkdown
