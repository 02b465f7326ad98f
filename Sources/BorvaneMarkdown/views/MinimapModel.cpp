/*
 * Turns a text document into minimap rows and maps a visible area back to a range of them. lines()
 * classifies each source line, scales its length and indent against the largest found, and joins
 * its laid-out fragments into one rectangle. lineRange() works from those rectangles, or from
 * proportions of the document height when no row has one. classify() and lineOffsets() both split
 * at line feeds and must keep doing so alike, because entry i and offset i are taken to be the
 * same line.
 */
#include "views/MinimapModel.h"

#include "platform/Unicode.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace BorvaneMarkdown::MinimapModel {

namespace {

enum class Fence { none, backticks, tildes };

// Only the first three characters count, so a longer run, or one followed by a language name, is a
// marker too.
Fence fenceMarker(QStringView trimmed)
{
    if (trimmed.startsWith(u"```"))
        return Fence::backticks;
    if (trimmed.startsWith(u"~~~"))
        return Fence::tildes;
    return Fence::none;
}

// The pieces between line feeds, empty ones kept.
std::vector<QStringView> sourceLines(QStringView text)
{
    std::vector<QStringView> pieces;
    qsizetype start = 0;
    for (;;) {
        const qsizetype feed = text.indexOf(u'\n', start);
        if (feed < 0) {
            // The remainder is kept even when empty: a text ending in a line feed gives a last
            // empty piece, and an empty text gives one piece. lineOffsets() yields the same number
            // of entries.
            pieces.push_back(text.mid(start));
            return pieces;
        }
        pieces.push_back(text.mid(start, feed - start));
        start = feed + 1;
    }
}

qsizetype characterCount(QStringView text)
{
    return text.isEmpty() ? 0 : static_cast<qsizetype>(Unicode::graphemeClusters(text).size());
}

Classification measured(QStringView line, MinimapLineKind kind)
{
    // The CR of a CRLF ending is dropped first so that it does not count as content.
    if (line.endsWith(u'\r'))
        line.chop(1);
    qsizetype indent = 0;
    while (indent < line.size() && (line[indent] == u' ' || line[indent] == u'\t'))
        ++indent;
    // The indent counts each space or tab as one, while the content counts grapheme clusters: a
    // tab, two spaces and "ab" give indent 3 and length 2.
    return {kind, characterCount(Unicode::trimmedHorizontalWhitespace(line.mid(indent))), indent};
}

bool isEmptyRect(const QRectF& rect)
{
    return rect.width() == 0 || rect.height() == 0;
}

QRectF unionOf(const QRectF& a, const QRectF& b)
{
    const double left = std::min(a.left(), b.left());
    const double top = std::min(a.top(), b.top());
    return QRectF(left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top);
}

// trunc(proportion * count), kept inside low...high before it becomes an integer.
qsizetype lineAtProportion(double proportion, qsizetype count, qsizetype offset, qsizetype low, qsizetype high)
{
    // NaN has to be replaced before the clamp, which would hand it back unchanged because
    // comparisons with it are false; converting it to an integer would then be undefined.
    double value = std::isnan(proportion) ? 0 : std::trunc(proportion * static_cast<double>(count));
    value -= static_cast<double>(offset);
    value = std::clamp(value, static_cast<double>(low), static_cast<double>(high));
    return static_cast<qsizetype>(value);
}

} // namespace

std::vector<Classification> classify(QStringView text)
{
    std::vector<Classification> entries;
    // Carried from line to line: a fence that is never closed makes all the lines after it code.
    Fence openFence = Fence::none;
    for (QStringView line : sourceLines(text)) {
        // A CR is not horizontal white space, so "```\r" still opens a fence.
        const QStringView trimmed = Unicode::trimmedHorizontalWhitespace(line);
        MinimapLineKind kind = MinimapLineKind::text;
        if (const Fence marker = fenceMarker(trimmed); marker != Fence::none) {
            // Only a marker of the kind that opened the block closes it, so "~~~" inside a
            // backtick block stays code and changes nothing. The marker lines themselves count as
            // code.
            if (openFence == Fence::none)
                openFence = marker;
            else if (openFence == marker)
                openFence = Fence::none;
            kind = MinimapLineKind::code;
        } else if (openFence != Fence::none) {
            kind = MinimapLineKind::code;
        } else if (trimmed.startsWith(u'#')) {
            // The first test that fits wins: "#" inside a fence never gets here, and a heading
            // that contains a link stays a heading. No space is required after the "#".
            kind = MinimapLineKind::heading;
        } else if (trimmed.startsWith(u'>')) {
            kind = MinimapLineKind::quote;
        } else if (trimmed.contains(u"](") || trimmed.contains(u"[[")) {
            kind = MinimapLineKind::link;
        }
        entries.push_back(measured(line, kind));
    }
    return entries;
}

std::vector<MinimapLine> lines(const QTextEdit* textView)
{
    if (!textView)
        return {};
    const QTextDocument* document = textView->document();
    QString text = document->toRawText();
    // One UTF-16 unit replaces another, so offsets into this string remain equal to the document
    // positions used for the fragments below.
    text.replace(QChar::ParagraphSeparator, u'\n');
    if (text.isEmpty())
        return {};

    const std::vector<Classification> entries = classify(text);
    qsizetype maxLength = 0;
    qsizetype maxIndent = 0;
    for (const Classification& entry : entries) {
        maxLength = std::max(maxLength, entry.contentLength);
        maxIndent = std::max(maxIndent, entry.indent);
    }

    std::vector<QRectF> rects(entries.size());
    const std::vector<qsizetype> offsets = lineOffsets(text);
    if (QAbstractTextDocumentLayout* layout = document->documentLayout()) {
        // Asking for the size completes the layout of the whole document.
        layout->documentSize();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QTextLayout* blockLayout = block.layout();
            if (!blockLayout)
                continue;
            // Fragment rectangles are relative to their block; adding the block's position puts
            // them in document coordinates.
            const QPointF origin = blockLayout->position();
            for (int i = 0; i < blockLayout->lineCount(); ++i) {
                const QTextLine fragment = blockLayout->lineAt(i);
                const qsizetype character = block.position() + fragment.textStart();
                // A wrapped source line has several fragments, and each finds its row by the
                // position of its first character.
                const qsizetype index = lineIndex(character, offsets);
                if (index < 0 || index >= static_cast<qsizetype>(rects.size()))
                    continue;
                const QRectF used = fragment.naturalTextRect().translated(origin);
                QRectF& stored = rects[static_cast<std::size_t>(index)];
                // A stored rectangle without area is replaced, not joined: a row's initial one
                // sits at (0, 0) and would stretch the union up to the document's origin.
                stored = isEmptyRect(stored) ? used : unionOf(stored, used);
            }
        }
    }

    std::vector<MinimapLine> rows;
    rows.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Classification& entry = entries[i];
        MinimapLine row;
        row.kind = entry.kind;
        // Lengths of 10 and 40 give fractions of 0.25 and 1. If all lines are blank the largest
        // length is 0, and the test avoids dividing by it.
        row.fraction = maxLength >= 1 ? static_cast<double>(entry.contentLength) / static_cast<double>(maxLength) : 0;
        row.indent = maxIndent > 0 ? static_cast<double>(entry.indent) / static_cast<double>(maxIndent) : 0;
        row.sourceLine = static_cast<qsizetype>(i);
        row.rect = rects[i];
        rows.push_back(row);
    }
    return rows;
}

std::vector<qsizetype> lineOffsets(QStringView text)
{
    std::vector<qsizetype> offsets{0};
    for (qsizetype position = 0; position < text.size(); ++position) {
        if (text[position] == u'\n')
            offsets.push_back(position + 1);
    }
    return offsets;
}

qsizetype lineIndex(qsizetype offset, const std::vector<qsizetype>& offsets)
{
    if (offset < 0 || offsets.empty())
        return -1;
    qsizetype low = 0;
    qsizetype high = static_cast<qsizetype>(offsets.size()) - 1;
    qsizetype result = 0;
    while (low <= high) {
        const qsizetype mid = low + (high - low) / 2;
        if (offset < offsets[static_cast<std::size_t>(mid)]) {
            high = mid - 1;
        } else {
            result = mid;
            low = mid + 1;
        }
    }
    return result;
}

MinimapLineRange lineRange(const QRectF& visible, const std::vector<MinimapLine>& lines, double documentHeight)
{
    const qsizetype count = static_cast<qsizetype>(lines.size());
    if (count == 0)
        return {};

    // A single row with a height is enough to use the rectangles; rows without one are then
    // skipped.
    const bool laidOut
        = std::any_of(lines.begin(), lines.end(), [](const MinimapLine& line) { return line.rect.height() > 0; });
    if (laidOut) {
        // Stays in force when every laid-out row ends above the visible area, so scrolling past
        // the end gives the last row.
        qsizetype first = count - 1;
        for (const MinimapLine& line : lines) {
            if (line.rect.height() > 0 && line.rect.bottom() > visible.top()) {
                first = line.sourceLine;
                break;
            }
        }
        qsizetype last = first;
        // Runs through all rows without stopping, so the last one that starts above the visible
        // bottom wins.
        for (const MinimapLine& line : lines) {
            if (line.rect.height() > 0 && line.rect.top() < visible.bottom())
                last = line.sourceLine;
        }
        // A visible band lying wholly in the gap between two rows finds its last row above its
        // first; the maximum keeps the range in order.
        return {first, std::max(last, first)};
    }

    // Without a usable document height the proportions 0 and 1 select every line.
    double top = 0;
    double bottom = 1;
    if (documentHeight > 0) {
        top = visible.top() / documentHeight;
        bottom = visible.bottom() / documentHeight;
    }
    const qsizetype first = lineAtProportion(top, count, 0, 0, count - 1);
    // Both ends are inclusive, hence the offset of 1: with 100 lines, a height of 2000 and 500 to
    // 1000 visible, the range is 25 to 49. Using first as the lower limit keeps a very thin area
    // from giving a reversed range.
    const qsizetype last = lineAtProportion(bottom, count, 1, first, count - 1);
    return {first, last};
}

} // namespace BorvaneMarkdown::MinimapModel
