#include "shell/ReaderDocument.h"

namespace BorvaneMarkdown::ReaderDocument {

namespace {

bool endsLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
        || c == QChar(0x0085);
}

// Where the line starting at `start` ends, after its line break (a CR LF pair
// counts as one break). Always past `start` when `start` is inside the text.
qsizetype lineEnd(const QString& text, qsizetype start)
{
    qsizetype i = start;
    while (i < text.size() && !endsLine(text.at(i)))
        ++i;
    if (i == text.size())
        return i;
    if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
        return i + 2;
    return i + 1;
}

} // namespace

qsizetype lineCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    qsizetype count = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || (c == u'\n' && (i == 0 || text.at(i - 1) != u'\r')))
            ++count;
    }
    return count;
}

TextRange rangeOfSourceLine(qsizetype line, const QString& text)
{
    qsizetype location = 0;
    for (qsizetype step = 1; step < line; ++step) {
        if (location >= text.size())
            break;
        location = lineEnd(text, location);
    }
    if (location >= text.size())
        return {text.size(), 0};
    return {location, lineEnd(text, location) - location};
}

} // namespace BorvaneMarkdown::ReaderDocument
