/*
 * Checks the minimap's line model against two small Markdown texts, once through a laid-out text
 * view and once on the text alone. The same sample goes through MinimapModel::lines() and
 * classify(), and both must give one entry for each piece of the text split at LF. The offsets
 * from lineOffsets() are then fed to lineIndex(), first for that sample and then for a text with
 * an emoji and mixed line ends.
 */
#include "selftest/SelfTest.h"
#include "views/MinimapModel.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTextEdit>

#include <algorithm>

namespace BorvaneMarkdown::SelfTest {

namespace {

const QString minimapText = QStringLiteral(
    "# Heading One\n\nSome body text that is reasonably long so it occupies a line.\n\n```swift\nlet x = 1\n```\n\n"
    "More body text after the code block.");
const QString emojiText = QStringLiteral("\U0001F642\r\n## Next\nEnd");

// A text view that was never shown has not been given its width yet: deliver the
// resize events that showing it would, so its document is laid out at its frame.
void layOutUnshown(QTextEdit& view)
{
    QResizeEvent frame(view.size(), QSize());
    QCoreApplication::sendEvent(&view, &frame);
    // The viewport's size is read only after the view has handled its own resize, since that is
    // when a scroll area settles how large its viewport is.
    QResizeEvent viewport(view.viewport()->size(), QSize());
    QCoreApplication::sendEvent(view.viewport(), &viewport);
}

// Serves both MinimapLine and Classification, since all it needs of a row is its `kind`.
template <typename Row> std::ptrdiff_t countOfKind(const std::vector<Row>& rows, MinimapLineKind kind)
{
    return std::count_if(rows.begin(), rows.end(), [kind](const Row& row) { return row.kind == kind; });
}

} // namespace

void testMinimapModel()
{
    heading(QStringLiteral("Minimap model"));
    // Nine pieces: the blank lines count too, and the fenced block takes three.
    const qsizetype pieceCount = minimapText.split(u'\n').size();

    // The text view is its own scroll view here.
    QTextEdit view;
    view.resize(600, 400);
    view.setReadOnly(true);
    view.setLineWrapMode(QTextEdit::WidgetWidth);
    view.setPlainText(minimapText);
    layOutUnshown(view);

    const std::vector<MinimapLine> rows = MinimapModel::lines(&view);
    check(QStringLiteral("minimap found lines"), !rows.empty());
    check(QStringLiteral("minimap has one row per source line"), static_cast<qsizetype>(rows.size()) == pieceCount);
    check(QStringLiteral("minimap lines have fractions in range"),
        std::all_of(
            rows.begin(), rows.end(), [](const MinimapLine& row) { return row.fraction >= 0 && row.fraction <= 1; }));
    check(QStringLiteral("minimap detects a heading"), countOfKind(rows, MinimapLineKind::heading) > 0);
    check(QStringLiteral("minimap detects a code line"), countOfKind(rows, MinimapLineKind::code) > 0);
    check(QStringLiteral("minimap marks the fence as code"), countOfKind(rows, MinimapLineKind::code) == 3);
    // With nine rows the last must carry number 8; the emptiness test comes first because front()
    // and back() need an element.
    check(QStringLiteral("minimap rows are numbered from zero"),
        !rows.empty() && rows.front().sourceLine == 0
            && rows.back().sourceLine == static_cast<qsizetype>(rows.size()) - 1);

    const std::vector<MinimapModel::Classification> entries = MinimapModel::classify(minimapText);
    checkEqual(QStringLiteral("classification counts lines"), static_cast<qsizetype>(entries.size()),
        static_cast<qsizetype>(rows.size()));
    check(QStringLiteral("classification finds the heading"), countOfKind(entries, MinimapLineKind::heading) > 0);
    check(QStringLiteral("classification finds the fenced block"), countOfKind(entries, MinimapLineKind::code) == 3);
    check(QStringLiteral("classification leaves body text alone"),
        std::any_of(entries.begin(), entries.end(), [](const MinimapModel::Classification& entry) {
            return entry.kind == MinimapLineKind::text && entry.contentLength > 10;
        }));

    const std::vector<qsizetype> offsets = MinimapModel::lineOffsets(minimapText);
    checkEqual(QStringLiteral("line offsets start at zero"),
        offsets.empty() ? std::optional<qsizetype>() : std::optional<qsizetype>(offsets.front()),
        std::optional<qsizetype>(0));
    checkEqual(QStringLiteral("line offsets count the lines"), static_cast<qsizetype>(offsets.size()), pieceCount);
    checkEqual(QStringLiteral("first line index resolves"), MinimapModel::lineIndex(0, offsets), qsizetype(0));
    check(QStringLiteral("second line index resolves"),
        offsets.size() >= 2 && MinimapModel::lineIndex(offsets[1], offsets) == 1);

    const std::vector<qsizetype> emojiOffsets = MinimapModel::lineOffsets(emojiText);
    // The emoji fills units 0 and 1 and the CRLF 2 and 3, so the heading starts at 4; its seven
    // units and an LF put `End` at 12.
    checkEqual(QStringLiteral("minimap offsets use UTF-16 and CRLF"), emojiOffsets, std::vector<qsizetype>{0, 4, 12});
    checkEqual(QStringLiteral("minimap resolves the heading after emoji"), MinimapModel::lineIndex(4, emojiOffsets),
        qsizetype(1));
}

} // namespace BorvaneMarkdown::SelfTest
