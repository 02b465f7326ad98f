#include "rendering/Markdown.h"

#include "platform/TextMeasurement.h"
#include "rendering/MarkdownNode.h"

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

constexpr double quoteIndent = 18;
constexpr double listIndentStep = 22;
constexpr double listHangingIndent = 20;
constexpr double tableIndent = 20;
constexpr double tableColumnGap = 18;

// Tab stops are measured from the text's leading edge, so a table that an enclosing
// quote or list moves in must move its stops with it or its cells leave their columns.
void shiftTabStops(ParagraphStyle& style, double by)
{
    for (TabStop& stop : style.tabStops)
        stop.location += by;
}

} // namespace

void MarkdownRenderer::renderBlockQuote(const MarkdownNode& node, Ctx ctx)
{
    const qsizetype start = m_out.length();
    renderChildren(node, ctx);
    const qsizetype length = m_out.length() - start;
    if (length < 1)
        return;
    applyTextColor(m_palette.blockquote, {start, length});
    updateParagraphs({start, length}, [](ParagraphStyle& style) {
        style.headIndent += quoteIndent;
        style.firstLineHeadIndent += quoteIndent;
        shiftTabStops(style, quoteIndent);
    });
}

std::optional<MarkdownRenderer::TaskInfo> MarkdownRenderer::taskMarker(const MarkdownNode& item)
{
    const std::optional<MarkdownNode> paragraph = item.firstChild();
    if (!paragraph || paragraph->kind() != MarkdownNode::Kind::paragraph)
        return std::nullopt;
    const std::optional<MarkdownNode> text = paragraph->firstChild();
    if (!text || text->kind() != MarkdownNode::Kind::text)
        return std::nullopt;
    const QString literal = text->literal();
    if (literal.startsWith(QStringLiteral("[ ] ")))
        return TaskInfo{false, 4};
    if (literal.startsWith(QStringLiteral("[x] ")) || literal.startsWith(QStringLiteral("[X] ")))
        return TaskInfo{true, 4};
    return std::nullopt;
}

void MarkdownRenderer::renderList(const MarkdownNode& node, Ctx ctx)
{
    const bool ordered = node.isOrderedList();
    const bool tight = node.isTightList();
    const int depth = ctx.listDepth + 1;
    const double firstLineIndent = listIndentStep * depth;
    const double headIndent = listIndentStep * depth + listHangingIndent;
    const double spacing = tight ? 2 : 5;

    int number = node.listStart();
    for (const MarkdownNode& item : node.children()) {
        QString marker = ordered ? QString::number(number) + QStringLiteral(". ") : QStringLiteral("\u2022 ");
        if (const std::optional<TaskInfo> task = taskMarker(item)) {
            marker = task->checked ? QStringLiteral("\u2611 ") : QStringLiteral("\u2610 ");
            m_taskPrefixToStrip = task->prefixLength;
        }
        const qsizetype start = m_out.length();
        appendRun(marker, currentAttrs());
        const qsizetype contentStart = m_out.length();
        renderChildren(item, Ctx{depth, tight});
        m_taskPrefixToStrip = 0;

        if (m_out.length() == contentStart) {
            // An empty item still ends its line, or the next marker would join it.
            appendBlockBreak(tight);
        } else if (const std::optional<ParagraphStyle>& first = m_out.attributes(contentStart).paragraphStyle) {
            // The marker opens the first block's paragraph: give it that block's
            // style (a heading's spacing, a quote's indents, a table's stops), so the
            // block keeps it under the list's indents.
            TextAttributes markerStyle;
            markerStyle.paragraphStyle = *first;
            m_out.addAttributes({start, contentStart - start}, markerStyle);
        }
        updateParagraphs({start, m_out.length() - start}, [&](ParagraphStyle& style) {
            style.firstLineHeadIndent += firstLineIndent;
            style.headIndent += headIndent;
            style.paragraphSpacing = spacing;
            shiftTabStops(style, firstLineIndent);
        });
        if (ordered)
            ++number;
    }
    if (ctx.listDepth == 0)
        appendRun(QStringLiteral("\n"), currentAttrs());
}

void MarkdownRenderer::renderTable(const MarkdownNode& node, Ctx ctx)
{
    const int columns = node.tableColumns();
    if (columns <= 0)
        return;
    const auto n = static_cast<std::size_t>(columns);
    std::vector<TextAlignment> alignments(n, TextAlignment::left);
    const std::vector<char> raw = node.tableAlignments();
    for (std::size_t i = 0; i < std::min(n, raw.size()); ++i) {
        if (raw[i] == 'r')
            alignments[i] = TextAlignment::right;
        else if (raw[i] == 'c')
            alignments[i] = TextAlignment::center;
    }

    std::vector<std::vector<AttributedString>> rows;
    std::vector<bool> headerRows;
    // Empty cells at the end of a row show nothing but trailing tabs, and the parser
    // itself pads every short row with them. Under a wide header over many one-cell
    // rows that padding is quadratic (kilobytes of input, megabytes of tabs), so
    // trailing empty cells are kept only while they do not outweigh the cells with
    // text; past that, rows end after their last cell with text.
    std::size_t writtenCells = 0;
    std::size_t paddedCells = 0;
    for (const MarkdownNode& row : node.children()) {
        if (row.kind() != MarkdownNode::Kind::tableRow)
            continue;
        std::vector<AttributedString> cells;
        std::size_t trailingEmpty = 0; // empty cells after the last one with text
        for (std::optional<MarkdownNode> next = row.firstChild(); next; next = next->nextSibling()) {
            const MarkdownNode& cell = *next;
            if (cell.kind() != MarkdownNode::Kind::tableCell)
                continue;
            // The cells the parser pads a row with have no place in the source and come
            // last: they would only add trailing empty cells, which are counted below.
            // Not walking them keeps a wide header over many short rows linear here.
            if (cell.startColumn() == 0 || cells.size() + trailingEmpty >= n)
                break;
            AttributedString kept = std::move(m_out);
            const std::optional<QString> keptReplacement = m_newlineReplacement;
            m_out = AttributedString();
            m_newlineReplacement = QStringLiteral(" ");
            renderChildren(cell, ctx);
            if (m_out.isEmpty()) {
                ++trailingEmpty;
            } else {
                cells.resize(cells.size() + trailingEmpty);
                trailingEmpty = 0;
                cells.push_back(std::move(m_out));
            }
            m_out = std::move(kept);
            m_newlineReplacement = keptReplacement;
        }
        writtenCells += cells.size();
        const std::size_t missing = n - cells.size();
        if (paddedCells + missing <= 4 * writtenCells + 1024) {
            cells.resize(n);
            paddedCells += missing;
        }
        rows.push_back(std::move(cells));
        headerRows.push_back(row.isTableHeaderRow());
    }
    if (rows.empty())
        return;

    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!headerRows[r])
            continue;
        for (AttributedString& cell : rows[r]) {
            cell.modifyAttributes({0, cell.length()}, [](TextAttributes& attributes) {
                if (attributes.font)
                    attributes.font = attributes.font->withBoldTrait();
            });
        }
    }

    // Only the first columns stand at tab stops: the rest of a wider row follows on
    // its line after separators, so no line carries more tabs or stops than the bound.
    const std::size_t aligned = std::min<std::size_t>(n, ParagraphStyle::maximumTabStops);
    std::vector<double> widths(aligned, 0);
    TextMeasurement::LineMeasurer measurer;
    for (const auto& row : rows) {
        for (std::size_t j = 0; j < std::min(aligned, row.size()); ++j)
            widths[j] = std::max(widths[j], measurer.lineWidth(row[j], m_fontSize));
    }

    ParagraphStyle style;
    double x = tableIndent;
    for (std::size_t j = 0; j < aligned; ++j) {
        const double offset = alignments[j] == TextAlignment::center ? widths[j] * 0.5
            : alignments[j] == TextAlignment::right                  ? widths[j]
                                                                     : 0;
        style.tabStops.push_back({x + offset, alignments[j]});
        x += widths[j] + tableColumnGap;
    }
    style.headIndent = tableIndent;
    style.firstLineHeadIndent = tableIndent;
    style.paragraphSpacing = 3;
    style.lineSpacing = 2;

    TextAttributes tab;
    tab.paragraphStyle = style;
    TextAttributes lineEnd = tab;
    lineEnd.font = bodyFont();
    TextAttributes rule = lineEnd;
    rule.foreground = m_palette.separator;
    const QString separator = QStringLiteral(" \u2502 ");
    // A first column that is centred or right aligned is placed by its own stop, so
    // its row starts with a tab like every other cell; a left one starts at the indent.
    const bool leadingTab = alignments[0] != TextAlignment::left;

    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (leadingTab)
            appendRun(QStringLiteral("\t"), tab);
        // Empty cells past the aligned columns would show only separators.
        std::size_t cells = rows[r].size();
        while (cells > aligned && rows[r][cells - 1].isEmpty())
            --cells;
        for (std::size_t j = 0; j < cells; ++j) {
            AttributedString& cell = rows[r][j];
            TextAttributes cellStyle;
            cellStyle.paragraphStyle = style;
            cell.addAttributes({0, cell.length()}, cellStyle);
            m_out.append(cell);
            if (j + 1 < cells && j + 1 < aligned)
                appendRun(QStringLiteral("\t"), tab);
            else if (j + 1 < cells)
                appendRun(separator, rule);
        }
        appendRun(QStringLiteral("\n"), lineEnd);
        if (r == 0 && headerRows[0]) {
            if (leadingTab)
                appendRun(QStringLiteral("\t"), tab);
            for (std::size_t j = 0; j < aligned; ++j) {
                const int count = std::max(static_cast<int>(widths[j] / 9), 3);
                appendRun(QString(count, QChar(0x2500)), rule);
                if (j + 1 < aligned)
                    appendRun(QStringLiteral("\t"), tab);
            }
            appendRun(QStringLiteral("\n"), lineEnd);
        }
    }
    TextAttributes trailing;
    trailing.font = bodyFont();
    appendRun(QStringLiteral("\n"), trailing);
}

} // namespace BorvaneMarkdown
