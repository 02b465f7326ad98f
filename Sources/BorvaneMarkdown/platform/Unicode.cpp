/*
 * Splits text into grapheme clusters, classifies single scalars, and trims, lower-cases and
 * compares strings, mostly by asking ICU. The functions keep no state. The trimming functions
 * share one template that takes a scalar test, and they return views into the caller's text, which
 * must outlive them. Where ICU fails, cluster cutting and lower-casing fall back to simpler rules
 * instead of reporting an error.
 */
#include "platform/Unicode.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <memory>

namespace BorvaneMarkdown::Unicode {

namespace {

// Only a cast: ICU reads the caller's buffer in place. A view need not end in a null, so its
// length has to be passed along with the pointer.
const UChar* uchars(QStringView text) { return reinterpret_cast<const UChar*>(text.utf16()); }

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

bool isFullWidthHexDigit(char32_t scalar)
{
    return (scalar >= 0xFF10 && scalar <= 0xFF19) || (scalar >= 0xFF21 && scalar <= 0xFF26)
        || (scalar >= 0xFF41 && scalar <= 0xFF46);
}

bool isAsciiHexDigit(char32_t scalar)
{
    return (scalar >= '0' && scalar <= '9') || (scalar >= 'a' && scalar <= 'f') || (scalar >= 'A' && scalar <= 'F');
}

} // namespace

namespace {

bool isAscii(QChar c) { return c.unicode() < 0x80; }

// ICU's clusters of `segment`, shifted by `offset`, appended to `clusters`.
void appendIcuClusters(QStringView segment, qsizetype offset, std::vector<TextRange>& clusters)
{
    // The iterator refers to the segment's buffer without copying it, so the text must stay alive
    // and unchanged until the iterator is closed.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator(
        ubrk_open(UBRK_CHARACTER, "", uchars(segment), static_cast<int32_t>(segment.size()), &status));
    if (U_FAILURE(status) || !iterator) {
        // ICU could not start: fall back to one cluster per code point.
        for (qsizetype i = 0; i < segment.size();) {
            // A surrogate pair stays together as one range of width 2; a lone surrogate gets a
            // range of its own, so the ranges still cover the segment without gaps.
            const bool pair = segment[i].isHighSurrogate() && i + 1 < segment.size() && segment[i + 1].isLowSurrogate();
            const qsizetype width = pair ? 2 : 1;
            clusters.push_back({offset + i, width});
            i += width;
        }
        return;
    }
    // ICU reports boundaries, not ranges: each boundary ends one cluster and starts the next. They
    // count from the start of the segment, hence the added offset.
    int32_t start = ubrk_first(iterator.get());
    for (int32_t end = ubrk_next(iterator.get()); end != UBRK_DONE; end = ubrk_next(iterator.get())) {
        clusters.push_back({offset + start, end - start});
        start = end;
    }
}

} // namespace

std::vector<TextRange> graphemeClusters(QStringView text)
{
    // Between two ASCII characters there is always a cluster boundary, except inside
    // CR LF (no extender, joiner or prepended mark is ASCII). So only the stretches
    // around non-ASCII text need ICU; ASCII text, most of any document, is cut here
    // directly, which is several times faster.
    std::vector<TextRange> clusters;
    // An upper bound, reached when every code unit is its own cluster, so the vector never has to
    // grow.
    clusters.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        // The next unit matters too: in "e" followed by U+0301 the "e" is ASCII, but it belongs to
        // a cluster with the accent and must go to ICU.
        if (isAscii(text[i]) && (i + 1 >= size || isAscii(text[i + 1]))) {
            const qsizetype width = (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n') ? 2 : 1;
            clusters.push_back({i, width});
            i += width;
            continue;
        }
        // A stretch that needs ICU: from here up to the next boundary between two
        // ASCII characters that are not CR LF.
        qsizetype end = i + 1;
        // For "a", "e", U+0301, "b", "c" the stretch starts at 1 and stops at 4, between "b" and
        // "c". ICU gets units 1 to 3 and yields {1, 2} and {3, 1}; "a" and "c" are cut directly.
        // Both ends are true cluster boundaries, so ICU's answer does not depend on the text
        // outside.
        while (end < size && !(isAscii(text[end - 1]) && isAscii(text[end])
                               && !(text[end - 1] == u'\r' && text[end] == u'\n')))
            ++end;
        appendIcuClusters(text.mid(i, end - i), i, clusters);
        i = end;
    }
    return clusters;
}

bool isHorizontalWhitespace(char32_t scalar)
{
    // Tab is a control character, not a space separator, so it needs its own test.
    return scalar == '\t' || u_charType(static_cast<UChar32>(scalar)) == U_SPACE_SEPARATOR;
}

bool isHexDigitCharacter(QStringView character)
{
    if (character.isEmpty())
        return false;
    const char32_t scalar = firstScalar(character);
    const qsizetype width = QChar::requiresSurrogates(scalar) ? 2 : 1;
    // Anything beyond the first scalar disqualifies the character: "a" with a combining accent is
    // two units where one is expected, so it is no hex digit.
    if (character.size() != width)
        return false;
    return isAsciiHexDigit(scalar) || isFullWidthHexDigit(scalar);
}

char32_t firstScalar(QStringView text)
{
    if (text.isEmpty())
        return 0;
    if (text[0].isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[0], text[1]);
    return text[0].unicode();
}

bool isAlphabetic(char32_t scalar) { return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_ALPHABETIC); }

bool isNumeric(char32_t scalar)
{
    // Wider than decimal digits: fractions such as U+00BD and Roman numeral characters have a
    // numeric type as well.
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhitespace(char32_t scalar) { return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_WHITE_SPACE); }

bool isLetterMarkOrNumber(char32_t scalar)
{
    // The mask has one bit set, that of the scalar's general category, so a single AND tests all
    // three groups.
    const uint32_t mask = U_GET_GC_MASK(static_cast<UChar32>(scalar));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isNewline(char32_t scalar)
{
    switch (scalar) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029: return true;
    default: return false;
    }
}

namespace {

// Strips whole scalars from the front, then from the back, so a surrogate pair is kept or dropped
// as one. When everything is stripped, the front loop reaches the end, the back loop does not run
// and the result is empty.
template <typename Predicate> QStringView trimmed(QStringView text, Predicate strip)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end) {
        const char32_t scalar = firstScalar(text.mid(start, end - start));
        if (!strip(scalar))
            break;
        start += QChar::requiresSurrogates(scalar) ? 2 : 1;
    }
    while (end > start) {
        qsizetype width = 1;
        char32_t scalar = text[end - 1].unicode();
        // The bound on start keeps the backward step from pairing with a unit the front loop has
        // already removed.
        if (text[end - 1].isLowSurrogate() && end - 2 >= start && text[end - 2].isHighSurrogate()) {
            scalar = QChar::surrogateToUcs4(text[end - 2], text[end - 1]);
            width = 2;
        }
        if (!strip(scalar))
            break;
        end -= width;
    }
    return text.mid(start, end - start);
}

} // namespace

QStringView trimmedWhitespace(QStringView text) { return trimmed(text, isWhitespace); }

QStringView trimmedHorizontalWhitespace(QStringView text) { return trimmed(text, isHorizontalWhitespace); }

QStringView trimmedNewlines(QStringView text) { return trimmed(text, isNewline); }

QString lowercased(QStringView text)
{
    if (text.isEmpty())
        return QString();
    UErrorCode status = U_ZERO_ERROR;
    // The first call has no buffer and only measures the result. The overflow error is therefore
    // the expected outcome, and only other failures lead to Qt's lower-casing. The length can
    // grow: U+0130 becomes "i" and U+0307, two units.
    const int32_t needed = u_strToLower(nullptr, 0, uchars(text), static_cast<int32_t>(text.size()), "", &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return text.toString().toLower();
    QString result(needed, Qt::Uninitialized);
    // ICU functions return at once when handed a failed status, so the overflow from measuring
    // must be cleared before the real call.
    status = U_ZERO_ERROR;
    u_strToLower(reinterpret_cast<UChar*>(result.data()), needed, uchars(text), static_cast<int32_t>(text.size()), "",
                 &status);
    return U_SUCCESS(status) ? result : text.toString().toLower();
}

bool canonicallyEquivalent(QStringView a, QStringView b)
{
    // Identical texts are settled here, before any normalising. Otherwise both sides are composed
    // and compared, so U+00E9 equals "e" followed by U+0301.
    if (a == b)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status))
        return false;
    // Measures first, then fills a buffer of that size, with the status reset in between. A text
    // that cannot be normalised is compared as it is.
    auto normalized = [&](QStringView text) {
        UErrorCode error = U_ZERO_ERROR;
        const int32_t needed = unorm2_normalize(nfc, uchars(text), static_cast<int32_t>(text.size()), nullptr, 0, &error);
        QString result(needed, Qt::Uninitialized);
        error = U_ZERO_ERROR;
        unorm2_normalize(nfc, uchars(text), static_cast<int32_t>(text.size()),
                         reinterpret_cast<UChar*>(result.data()), needed, &error);
        return U_SUCCESS(error) ? result : text.toString();
    };
    return normalized(a) == normalized(b);
}

} // namespace BorvaneMarkdown::Unicode
