/*
 * Marks a range with a coloured extra selection and clears it by a timer. All state lives in the
 * view itself, as its extra selections and a counter in a dynamic property, so show() replaces the
 * whole list of extra selections and the queries read it back.
 */
#include "shell/FindIndicator.h"

#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>

namespace BorvaneMarkdown::FindIndicator {

namespace {

// Counts the highlights a view was given, so that an older one's timer leaves a
// newer one alone.
constexpr const char* generationProperty = "borvaneFindIndicatorGeneration";

} // namespace

void show(QTextEdit& view, TextRange range, const Color& colour)
{
    QTextEdit::ExtraSelection highlight;
    highlight.cursor = QTextCursor(view.document());
    // The character count includes the final paragraph separator, so an empty document counts 1
    // and its only valid position is 0.
    const int length = view.document()->characterCount() - 1;
    const int start = static_cast<int>(std::clamp<qsizetype>(range.location, 0, length));
    // With 10 characters, location 8 and length 5 give 8 to 10.
    const int end = static_cast<int>(std::clamp<qsizetype>(range.location + range.length, start, length));
    highlight.cursor.setPosition(start);
    highlight.cursor.setPosition(end, QTextCursor::KeepAnchor);
    highlight.format.setBackground(colour.toQColor());
    view.setExtraSelections({highlight});

    const int generation = view.property(generationProperty).toInt() + 1;
    view.setProperty(generationProperty, generation);
    QTimer::singleShot(duration, &view, [target = QPointer<QTextEdit>(&view), generation] {
        // A second highlight 500 ms after the first raises the counter to 2; the first timer,
        // holding 1, does nothing at 900 ms.
        if (target && target->property(generationProperty).toInt() == generation)
            target->setExtraSelections({});
    });
}

bool isShown(const QTextEdit& view)
{
    return !view.extraSelections().isEmpty();
}

TextRange shownRange(const QTextEdit& view)
{
    const QList<QTextEdit::ExtraSelection> shown = view.extraSelections();
    if (shown.isEmpty())
        return {};
    const QTextCursor& cursor = shown.first().cursor;
    return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

} // namespace BorvaneMarkdown::FindIndicator
