#include "shell/DocumentStatistics.h"

#include "platform/Unicode.h"

#include <unicode/ubrk.h>

#include <cstdint>
#include <memory>

namespace BorvaneMarkdown {

namespace {

constexpr qint64 wordsPerMinute = 220;

bool isAscii(QChar c)
{
    return c.unicode() < 0x80;
}

// White_Space among ASCII: tab, LF, VT, FF, CR and the space.
bool isAsciiWhitespace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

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
    // keystroke). One ICU iterator over the whole text serves every stretch: opening
    // one per stretch costs more than the counting. Grapheme rules look no further
    // than the neighbouring characters, so the stretches' clusters are the same as
    // they would be alone.
    Counter counter;
    const qsizetype size = text.size();
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator(ubrk_open(
        UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(size), &status));
    const bool icu = U_SUCCESS(status) && iterator && size <= INT32_MAX;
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
        while (i < end) {
            qsizetype next = icu ? ubrk_following(iterator.get(), static_cast<int32_t>(i)) : UBRK_DONE;
            // Without ICU (or past its answer), one code point at a time.
            if (next == UBRK_DONE || next <= i || next > end)
                next = i + (text[i].isHighSurrogate() && i + 1 < end && text[i + 1].isLowSurrogate() ? 2 : 1);
            counter.add(Unicode::isWhitespace(Unicode::firstScalar(text.mid(i, next - i))));
            i = next;
        }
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
