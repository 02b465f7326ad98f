/*
 * Finds fenced code blocks in one pass over the lines, holding at most one open block at a time.
 * Each line is trimmed and tested for a marker; a fence line then opens a block, closes the open
 * one if the markers match, or is passed over as code.
 */
#include "rendering/CodeFence.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <optional>

namespace BorvaneMarkdown::CodeFence {

namespace {

// The opening fence, kept until its closing line or the end of the text fixes where the code
// stops.
struct OpenBlock {
    FenceMarker marker;
    QString info;
    qsizetype codeStart;
};

CodeBlock makeBlock(const QString& text, const OpenBlock& open, qsizetype codeEnd)
{
    const qsizetype length = std::max<qsizetype>(0, codeEnd - open.codeStart);
    const TextRange range{open.codeStart, length};
    return CodeBlock{open.info, text.mid(range.location, range.length), range};
}

} // namespace

std::optional<FenceMarker> fenceMarker(QStringView trimmedLine)
{
    if (trimmedLine.startsWith(u"```"))
        return FenceMarker::backtick;
    if (trimmedLine.startsWith(u"~~~"))
        return FenceMarker::tilde;
    return std::nullopt;
}

QString info(QStringView fenceLine)
{
    qsizetype start = 0;
    while (start < fenceLine.size() && (fenceLine[start] == u'`' || fenceLine[start] == u'~'))
        ++start;
    return Unicode::trimmedHorizontalWhitespace(fenceLine.mid(start)).toString();
}

std::vector<CodeBlock> blocks(const QString& markdown)
{
    std::vector<CodeBlock> found;
    const qsizetype total = markdown.size();
    std::optional<OpenBlock> open;
    qsizetype lineStart = 0;
    // A text ending in LF has a last, empty line: the loop runs once more after it.
    while (lineStart <= total) {
        qsizetype lineEnd = markdown.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = total;
        const QStringView line = QStringView(markdown).mid(lineStart, lineEnd - lineStart);
        const QStringView trimmed = Unicode::trimmedHorizontalWhitespace(line);
        if (const std::optional<FenceMarker> marker = fenceMarker(trimmed)) {
            if (!open) {
                // Code starts after the line's LF. The limit matters when the fence is the last
                // line without an LF: "~~~" alone gives min(3, 4) = 3, an empty block at the end.
                open = OpenBlock{*marker, info(trimmed), std::min(total, lineStart + line.size() + 1)};
            } else if (open->marker == *marker) {
                // In "~~~ c\nx\n~~~" the code starts at 6 and the closing line at 8, so the range
                // is {6, 2} and the code "x\n".
                found.push_back(makeBlock(markdown, *open, std::min(total, lineStart)));
                open.reset();
            }
        }
        lineStart = lineEnd + 1;
    }
    if (open)
        found.push_back(makeBlock(markdown, *open, total));
    return found;
}

} // namespace BorvaneMarkdown::CodeFence
