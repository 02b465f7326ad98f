/*
 * Turns Qt's block and line coordinates into positions measured from the top of the text.
 * lineTop(), usedHeight() and lines() each make the layout run first, then take a block's
 * rectangle from the document layout, add the line's offset inside the block where they need it,
 * and subtract textTop(). Layout must come before any QTextLine is read, because a block that is
 * not laid out yet has no lines to give.
 */
#include "platform/DocumentGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>

namespace BorvaneMarkdown::DocumentGeometry {

double textTop(const QTextDocument& document)
{
    const QTextFrameFormat format = document.rootFrame()->frameFormat();
    return format.topMargin() + format.border() + format.padding();
}

double lineWidth(const QTextDocument& document)
{
    if (document.textWidth() < 0)
        return -1;
    // Qt's layout rounds each of them to whole pixels.
    const QTextFrameFormat format = document.rootFrame()->frameFormat();
    return document.textWidth() - qRound(format.leftMargin()) - qRound(format.rightMargin())
        - 2 * (qRound(format.border()) + qRound(format.padding()));
}

qsizetype textLength(const QTextDocument& document)
{
    // characterCount() counts the end of the last block too.
    return std::max(0, document.characterCount() - 1);
}

double lineTop(QTextDocument& document, qsizetype position)
{
    const qsizetype length = textLength(document);
    if (length == 0)
        return 0;
    // Any position past the end takes the last character's line. For "ab", a break and an empty
    // block, the length is 3, so position 3 becomes 2, the break, and the answer is the line of
    // "ab".
    position = std::clamp<qsizetype>(position, 0, length - 1);
    const QTextBlock block = document.findBlock(static_cast<int>(position));
    // Asking for the block's rectangle lays the document out up to that block.
    const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
    // QTextLayout counts from the start of its own block, so the block's position is taken off.
    // Without a line there, the block's top stands in.
    const QTextLine line = block.layout()->lineForTextPosition(static_cast<int>(position - block.position()));
    const double lineY = line.isValid() ? line.y() : 0;
    return blockRect.top() + lineY - textTop(document);
}

double usedHeight(QTextDocument& document)
{
    if (textLength(document) == 0)
        return 0;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->documentSize(); // finishes the layout
    QTextBlock block = document.lastBlock();
    // Hidden blocks at the end do not count towards the height; when no block is visible the
    // height is 0.
    while (block.isValid() && !block.isVisible())
        block = block.previous();
    if (!block.isValid())
        return 0;
    return std::max(0.0, layout->blockBoundingRect(block).bottom() - textTop(document));
}

std::vector<LineBox> lines(QTextDocument& document)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->documentSize(); // finishes the layout
    const double top = textTop(document);
    std::vector<LineBox> result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF blockRect = layout->blockBoundingRect(block);
        const QTextLayout* textLayout = block.layout();
        const int count = textLayout->lineCount();
        const bool hasBreak = block.next().isValid();
        for (int i = 0; i < count; ++i) {
            const QTextLine line = textLayout->lineAt(i);
            // Only the last line of a block with a successor takes in the break, so wrapped lines
            // inside a block stay adjacent without overlap. Unwrapped blocks "abc" and "de" give
            // location 0 with length 4, then location 4 with length 2.
            const qsizetype length = line.textLength() + (i == count - 1 && hasBreak ? 1 : 0);
            const double lineTop = blockRect.top() + line.y() - top;
            result.push_back({{block.position() + line.textStart(), length}, lineTop, lineTop + line.height()});
        }
    }
    return result;
}

} // namespace BorvaneMarkdown::DocumentGeometry
