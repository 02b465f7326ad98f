/*
 * Picks a text edit's wrap mode by scanning the text for an overlong run without whitespace.
 */
#include "shell/LongLineWrapping.h"

#include <QTextEdit>

namespace BorvaneMarkdown::LongLineWrapping {

namespace {

QTextOption::WrapMode modeFor(QStringView text)
{
    return needsWrapAnywhere(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

} // namespace

bool needsWrapAnywhere(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        // The run is counted in UTF-16 units, so a surrogate pair adds 2.
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestUnbrokenRun)
            return true;
    }
    return false;
}

void swapWrapped(QTextEdit& view, QStringView text, const std::function<void()>& swap)
{
    const QTextOption::WrapMode mode = modeFor(text);
    const bool before = mode == QTextOption::WrapAnywhere;
    // WrapAnywhere is set before the swap and the word mode after it, so neither the new text's
    // long run nor one in the old text is laid out by word boundaries.
    if (before)
        view.setWordWrapMode(mode);
    swap();
    if (!before)
        view.setWordWrapMode(mode);
}

void wrapFor(QTextEdit& view, QStringView text)
{
    view.setWordWrapMode(modeFor(text));
}

} // namespace BorvaneMarkdown::LongLineWrapping
