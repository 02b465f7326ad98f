#pragma once

#include "shell/FindIndicator.h"

#include <QEventLoop>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace BorvaneMarkdown::HighlightChecks {

// Whether every extra selection of the view (a jump's highlight) points into the
// document the view shows now.
inline bool selectionsPointIntoItsDocument(const QTextEdit& view)
{
    const QList<QTextEdit::ExtraSelection> shown = view.extraSelections();
    return std::all_of(shown.begin(), shown.end(),
        [&](const QTextEdit::ExtraSelection& selection) { return selection.cursor.document() == view.document(); });
}

// Runs the event loop until a highlight shown now has gone on its own.
inline void outliveAHighlight()
{
    QEventLoop loop;
    QTimer::singleShot(FindIndicator::duration + 100, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace BorvaneMarkdown::HighlightChecks
