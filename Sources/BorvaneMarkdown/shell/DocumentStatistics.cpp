#include "shell/DocumentStatistics.h"

#include "platform/Unicode.h"

namespace BorvaneMarkdown {

namespace {

constexpr qint64 wordsPerMinute = 220;

bool isAscii(QChar c) { return c.unicode() < 0x80; }

// White_Space among ASCII: tab, LF, VT, FF, CR and the space.
bool isAsciiWhitespace(char16_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }

class Counter {
public:
    void add(bool whitespace)
    {
        ++m_result.characters;
        if (!whitespace && !m_inWord)
            ++m_result.words;
        m_inWord = !whitespace;
    }
    DocumentStatistics result() const { return m_result; }

private:
    DocumentStatistics m_result;
    bool m_inWord = false;
};

} // namespace

DocumentStatistics DocumentStatistics::of(QStringView text)
{
    // Between two ASCII characters there is always a cluster boundary, except inside
    // CR LF, so ASCII is counted here and only the stretches around other text go to
    // ICU (a whole document's cluster list would cost a large allocation per
    // keystroke).
    Counter counter;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (isAscii(text[i]) && (i + 1 >= size || isAscii(text[i + 1]))) {
            const bool pair = text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n';
            counter.add(isAsciiWhitespace(text[i].unicode()));
            i += pair ? 2 : 1;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size
               && !(isAscii(text[end - 1]) && isAscii(text[end]) && !(text[end - 1] == u'\r' && text[end] == u'\n')))
            ++end;
        const QStringView stretch = text.mid(i, end - i);
        for (const TextRange& cluster : Unicode::graphemeClusters(stretch))
            counter.add(Unicode::isWhitespace(Unicode::firstScalar(stretch.mid(cluster.location, cluster.length))));
        i = end;
    }
    return counter.result();
}

qint64 DocumentStatistics::minutes(qint64 words)
{
    if (words <= 0)
        return 0;
    return (words + wordsPerMinute - 1) / wordsPerMinute;
}

} // namespace BorvaneMarkdown
