#include "rendering/SourceStyler.h"

#include "platform/Unicode.h"
#include "rendering/CodeFence.h"
#include "rendering/SourcePatterns.h"
#include "rendering/SyntaxHighlighter.h"
#include "rendering/SyntaxScopeColor.h"

#include <algorithm>
#include <optional>

namespace BorvaneMarkdown::SourceStyler {

namespace {

using SourcePatterns::Pattern;

// Each style sets only its own attributes and is laid over what a range has.
struct Styles {
    TextAttributes base;
    TextAttributes code;
    TextAttributes heading;
    TextAttributes quote;
    TextAttributes separator;
    TextAttributes tableRow;
    TextAttributes listMarker;
    TextAttributes inlineCode;
    TextAttributes bold;
    TextAttributes italic;
    TextAttributes strike;
    TextAttributes link;
    TextAttributes linkAddress;
    TextAttributes webAddress;

    Styles(const ThemePalette& palette, const Font& font)
    {
        const Font monospaced = Font::monospaced(font.pointSize);
        base.font = font;
        base.foreground = palette.text;
        code.foreground = palette.codeText;
        code.font = monospaced;
        code.background = palette.codeBackground.withAlpha(0.35);
        heading.foreground = palette.heading;
        heading.font = font.withBoldTrait();
        quote.foreground = palette.blockquote;
        separator.foreground = palette.separator;
        tableRow.foreground = palette.text.withAlpha(0.72);
        listMarker.foreground = palette.link;
        inlineCode.font = monospaced;
        inlineCode.foreground = palette.codeText;
        bold.font = font.withBoldTrait();
        italic.font = font.withItalicTrait();
        strike.strikethrough = 1;
        strike.foreground = palette.text.withAlpha(0.6);
        link.foreground = palette.link;
        linkAddress.foreground = palette.link.withAlpha(0.6);
        webAddress.foreground = palette.link;
        webAddress.underline = 1;
    }
};

// A syntax colour over a range of the whole text.
struct Paint {
    TextRange range;
    Color color;
};

// The token colours of every fenced block with a known language, in text order
// (blocks come in order, and each block's tokens are ordered and apart).
std::vector<Paint> fencePaints(const QString& markdown, const ThemePalette& palette)
{
    std::vector<Paint> paints;
    for (const CodeBlock& block : CodeFence::blocks(markdown)) {
        const std::optional<SyntaxLanguage> language = detectLanguage(block.info);
        if (!language || block.code.isEmpty())
            continue;
        for (const SyntaxToken& token : SyntaxHighlighter::tokens(block.code, *language)) {
            const std::optional<Color> color = syntaxScopeColor(token.scope, palette);
            const TextRange range{block.range.location + token.range.location, token.range.length};
            if (!color || range.length < 1 || range.end() > markdown.size())
                continue;
            paints.push_back({range, *color});
        }
    }
    return paints;
}

bool isSeparator(QStringView form)
{
    return form.size() >= 3
        && std::all_of(form.begin(), form.end(), [](QChar c) { return c == u'-' || c == u'*' || c == u'_'; });
}

bool isTableRow(QStringView form)
{
    return form.size() >= 3 && form.startsWith(u'|') && form.endsWith(u'|');
}

// The length of the list marker at the start of `rest` (the line after its
// indentation), or 0.
qsizetype listMarkerLength(QStringView rest)
{
    for (const char16_t* task : {u"- [ ] ", u"- [x] ", u"- [X] "}) {
        if (rest.startsWith(QStringView(task)))
            return 6;
    }
    for (const char16_t* bullet : {u"- ", u"* ", u"+ "}) {
        if (rest.startsWith(QStringView(bullet)))
            return 2;
    }
    qsizetype digits = 0;
    while (digits < rest.size()) {
        const char32_t scalar = Unicode::firstScalar(rest.mid(digits));
        if (!Unicode::isNumeric(scalar))
            break;
        digits += QChar::requiresSurrogates(scalar) ? 2 : 1;
    }
    return digits > 0 && digits < rest.size() && rest[digits] == u'.' ? digits + 1 : 0;
}

// The line pass. Styles are laid on from the start of the text towards its end, so
// every change splits only the runs of the current line and the one base run after
// it: the pass stays linear however many runs the text ends up with.
class LinePass {
public:
    LinePass(const QString& markdown, const ThemePalette& palette, const Font& font)
        : m_markdown(markdown)
        , m_styles(palette, font)
        , m_result(markdown, m_styles.base)
        , m_paints(fencePaints(markdown, palette))
    {
    }

    AttributedString run()
    {
        const qsizetype total = m_markdown.size();
        qsizetype lineStart = 0;
        // A text ending in LF has a last, empty line; nothing styles it.
        while (lineStart < total) {
            qsizetype lineEnd = m_markdown.indexOf(u'\n', lineStart);
            if (lineEnd < 0)
                lineEnd = total;
            styleLine(lineStart, QStringView(m_markdown).mid(lineStart, lineEnd - lineStart));
            // The syntax colours go on after the line's own styles, the LF included,
            // since a token (a block comment) may run across lines.
            paintTokens(lineStart, std::min(total, lineEnd + 1));
            lineStart = lineEnd + 1;
        }
        return std::move(m_result);
    }

private:
    void add(TextRange range, const TextAttributes& style) { m_result.addAttributes(range, style); }

    void styleLine(qsizetype start, QStringView line)
    {
        const TextRange whole{start, line.size()};
        const QStringView trimmed = Unicode::trimmedHorizontalWhitespace(line);
        if (const std::optional<CodeFence::FenceMarker> marker = CodeFence::fenceMarker(trimmed)) {
            if (!m_openFence)
                m_openFence = marker;
            else if (*m_openFence == *marker)
                m_openFence.reset();
            add(whole, m_styles.code);
            return;
        }
        if (m_openFence) {
            add(whole, m_styles.code);
            return;
        }
        if (trimmed.startsWith(u'#')) {
            add(whole, m_styles.heading);
            return;
        }
        if (trimmed.startsWith(u'>')) {
            add(whole, m_styles.quote);
            return;
        }
        // The CR of a CR LF line end is no part of the line's content.
        const QStringView content = Unicode::trimmedHorizontalWhitespace(line.endsWith(u'\r') ? line.chopped(1) : line);
        if (isSeparator(content)) {
            add(whole, m_styles.separator);
            return;
        }
        if (isTableRow(content)) {
            add(whole, m_styles.tableRow);
            return;
        }
        applyListMarker(start, line);
        if (!line.isEmpty())
            applyPatterns(start, line);
    }

    void applyListMarker(qsizetype start, QStringView line)
    {
        qsizetype indent = 0;
        while (indent < line.size() && (line[indent] == u' ' || line[indent] == u'\t'))
            ++indent;
        if (const qsizetype marker = listMarkerLength(line.mid(indent)))
            add({start + indent, marker}, m_styles.listMarker);
    }

    void applyPatterns(qsizetype start, QStringView line)
    {
        const auto each = [&](Pattern pattern, const TextAttributes& style) {
            for (const TextRange& match : m_matcher.matches(pattern, line))
                add({start + match.location, match.length}, style);
        };
        each(Pattern::inlineCode, m_styles.inlineCode);
        each(Pattern::bold, m_styles.bold);
        each(Pattern::italic, m_styles.italic);
        each(Pattern::strike, m_styles.strike);
        for (const TextRange& match : m_matcher.matches(Pattern::link, line)) {
            add({start + match.location, match.length}, m_styles.link);
            // The address: strictly between the match's last "(" and last ")".
            const QStringView text = line.mid(match.location, match.length);
            const qsizetype open = text.lastIndexOf(u'(');
            const qsizetype close = text.lastIndexOf(u')');
            if (open >= 0 && close > open + 1)
                add({start + match.location + open + 1, close - open - 1}, m_styles.linkAddress);
        }
        each(Pattern::autolink, m_styles.webAddress);
    }

    // Lays the syntax colours over [from, to), the parts of tokens that lie there.
    void paintTokens(qsizetype from, qsizetype to)
    {
        while (m_nextPaint < m_paints.size() && m_paints[m_nextPaint].range.location < to) {
            const Paint& paint = m_paints[m_nextPaint];
            const qsizetype pieceStart = std::max(paint.range.location, from);
            const qsizetype pieceEnd = std::min(paint.range.end(), to);
            if (pieceEnd > pieceStart) {
                TextAttributes colour;
                colour.foreground = paint.color;
                add({pieceStart, pieceEnd - pieceStart}, colour);
            }
            if (paint.range.end() > to)
                return; // the token goes on in the next line
            ++m_nextPaint;
        }
    }

    const QString& m_markdown;
    const Styles m_styles;
    AttributedString m_result;
    const std::vector<Paint> m_paints;
    std::size_t m_nextPaint = 0;
    std::optional<CodeFence::FenceMarker> m_openFence;
    SourcePatterns::LineMatcher m_matcher;
};

} // namespace

AttributedString attributedSource(const QString& markdown, const ThemePalette& palette, const Font& font)
{
    if (markdown.isEmpty())
        return AttributedString();
    return LinePass(markdown, palette, font).run();
}

} // namespace BorvaneMarkdown::SourceStyler
