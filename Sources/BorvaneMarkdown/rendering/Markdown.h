#pragma once

#include "platform/AttributedString.h"
#include "rendering/PictureLoader.h"
#include "rendering/ThemePalette.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace BorvaneMarkdown {

class MarkdownNode;
enum class SyntaxLanguage;

// One heading of a rendered document, in document order.
struct Heading {
    int level = 1;        // 1 to 6
    QString title;        // the rendered text, trimmed
    TextRange range;      // where the rendered text lies in the styled text (untrimmed)
    int sourceLine = 1;   // 1-based line of the Markdown source where it starts

    // The anchor form of a title: lower-cased, only letters, marks, digits, "-", "_"
    // and spaces kept, each space turned into "-". Links to "#..." compare these.
    static QString slugify(const QString& text);

    friend bool operator==(const Heading&, const Heading&) = default;
};

// The result of one render: the preview's styled text and its headings.
struct RenderedDocument {
    AttributedString attributed;
    std::vector<Heading> headings;
};

// Turns one Markdown text into the preview's styled text. Make one per render; it
// keeps nothing between renders. Parsing is cmark-gfm's (with the table,
// strikethrough and autolink extensions); everything after the parse tree is ours.
// Any input renders: nesting deeper than maxNestingDepth is flattened to plain
// text instead of recursing further.
class MarkdownRenderer {
public:
    MarkdownRenderer(const QUrl& baseURL, double fontSize, const ThemePalette& palette,
                     bool renderSoftBreaksAsLineBreaks);
    ~MarkdownRenderer();

    RenderedDocument render(const QString& markdown);
    // Asked between the parse and the styling; a false answer ends the render there
    // with an empty document (a render nobody waits for any more stops early).
    void setAfterParse(std::function<bool()> proceed) { m_afterParse = std::move(proceed); }
    // Times the decoding of the render's pictures (PictureTiming); without it every
    // picture within the budget is decoded.
    void setPictureTiming(PictureTiming timing) { m_pictureTiming = std::move(timing); }

    // The URL a link destination or a wiki-link target leads to, against the base
    // folder; nullopt means "no link". "#x" becomes "mdreader://anchor#x".
    std::optional<QUrl> resolveLink(const QString& destination) const;
    std::optional<QUrl> resolveWikilink(const QString& target) const;

    // How deep blocks and inlines may nest before the rest is flattened.
    static constexpr int maxNestingDepth = 48;

private:
    struct Ctx {
        int listDepth = 0;
        bool tight = false;
    };
    struct TaskInfo {
        bool checked = false;
        int prefixLength = 4;
    };

    void renderNode(const MarkdownNode& node, Ctx ctx);
    void renderChildren(const MarkdownNode& node, Ctx ctx);
    void renderFlattened(const MarkdownNode& node);
    TextAttributes currentAttrs() const;
    void appendInlineText(const QString& text);
    void appendRun(const QString& text, const TextAttributes& attributes);
    void appendBlockBreak(bool tight);
    void updateParagraphs(TextRange range, const std::function<void(ParagraphStyle&)>& change);
    void applyTextColor(const Color& color, TextRange range);
    void renderHeading(const MarkdownNode& node, Ctx ctx);
    void renderFontScope(const MarkdownNode& node, Ctx ctx, bool bold);
    void renderLink(const MarkdownNode& node, Ctx ctx);
    void renderInlineCode(const MarkdownNode& node);

    void renderBlockQuote(const MarkdownNode& node, Ctx ctx);
    void renderList(const MarkdownNode& node, Ctx ctx);
    static std::optional<TaskInfo> taskMarker(const MarkdownNode& item);
    void renderTable(const MarkdownNode& node, Ctx ctx);

    void renderCodeBlock(const MarkdownNode& node);
    // Finds the fenced blocks of the raw text, for code blocks to take their language.
    void beginCodeFences(const QString& markdown);
    // The language of the first pending fence whose code equals `code`, consuming it.
    std::optional<SyntaxLanguage> language(const QString& code);
    // Colours the tokens of a code block's code (at the start of `block`) by the
    // language of the fence it came from; only fenced blocks take a fence.
    void colourCode(AttributedString& block, const QString& code, bool fenced);
    void renderImage(const MarkdownNode& node);
    std::optional<QUrl> resolveImageURL(const QString& source) const;
    static QString plainText(const MarkdownNode& node);
    QUrl appendingToBase(const QString& relativePath) const;

    Font bodyFont() const;

    QUrl m_baseURL;
    double m_fontSize;
    ThemePalette m_palette;
    bool m_renderSoftBreaksAsLineBreaks;

    AttributedString m_out;
    std::vector<Heading> m_headings;
    std::vector<Font> m_fontStack;
    std::vector<QUrl> m_linkStack;
    int m_codeDepth = 0;
    int m_taskPrefixToStrip = 0;
    std::optional<QString> m_newlineReplacement;
    // The info strings of the raw fences not yet taken, by their code (outer line
    // breaks trimmed, CR LF as LF), each list in document order: finding the first
    // equal fence is then a lookup, not a scan, however many blocks there are.
    QHash<QString, std::deque<QString>> m_pendingFences;
    int m_depth = 0; // current nesting of renderNode calls
    PictureLoader m_pictures;
    std::function<bool()> m_afterParse;
    PictureTiming m_pictureTiming;
};

} // namespace BorvaneMarkdown
