#include "views/FuzzyMatcher.h"

#include "platform/Unicode.h"

#include <unicode/ustring.h>

#include <algorithm>

namespace BorvaneMarkdown::FuzzyMatcher {

namespace {

constexpr qsizetype wordStartBonus = 12;
constexpr qsizetype adjacencyBonus = 8;
constexpr qsizetype largestGapPenalty = 6;
constexpr qsizetype firstPositionBonus = 6;
constexpr qsizetype lengthPenaltyDivisor = 8;

// Full Unicode lower-casing (ICU, root locale), so "İ" becomes "i" plus a combining dot
// and a final sigma becomes "ς", the same on every machine.
QString lowercased(QStringView text)
{
    if (text.isEmpty())
        return QString();
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto sourceLength = static_cast<int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = u_strToLower(nullptr, 0, source, sourceLength, "", &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return text.toString().toLower();
    QString result(needed, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    u_strToLower(reinterpret_cast<UChar*>(result.data()), needed, source, sourceLength, "", &status);
    return U_SUCCESS(status) ? result : text.toString().toLower();
}

// The user-perceived characters of a text, as views into it.
std::vector<QStringView> characters(const QString& text)
{
    std::vector<QStringView> result;
    const std::vector<TextRange> clusters = Unicode::graphemeClusters(text);
    result.reserve(clusters.size());
    for (const TextRange& cluster : clusters)
        result.push_back(QStringView(text).mid(cluster.location, cluster.length));
    return result;
}

bool isSeparator(QStringView character)
{
    if (character.size() != 1)
        return false;
    switch (character.front().unicode()) {
    case u' ':
    case u'\t':
    case u'/':
    case u'-':
    case u'_':
    case u':':
        return true;
    default:
        return false;
    }
}

bool sameCharacter(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    // Every code point below U+0300 is its own composed normal form, so two different
    // ones are never equivalent: this spares the normalisation for the common
    // mismatch of two plain letters.
    if (a.size() == 1 && b.size() == 1 && a.front().unicode() < 0x300 && b.front().unicode() < 0x300)
        return false;
    return Unicode::canonicallyEquivalent(a, b);
}

} // namespace

std::optional<Match> match(QStringView query, const QString& target)
{
    const QString lowerQuery = lowercased(query);
    const QString lowerTarget = lowercased(target);
    const std::vector<QStringView> q = characters(lowerQuery);
    if (q.empty())
        return Match{target, 0, {}};
    const std::vector<QStringView> t = characters(lowerTarget);
    const auto queryLength = static_cast<qsizetype>(q.size());
    const auto targetLength = static_cast<qsizetype>(t.size());
    if (targetLength < queryLength)
        return std::nullopt;

    Match result{target, 0, {}};
    result.matchedIndices.reserve(q.size());
    qsizetype searchFrom = 0;
    std::optional<qsizetype> previous;
    for (qsizetype i = 0; i < queryLength; ++i) {
        qsizetype j = searchFrom;
        while (j < targetLength && !sameCharacter(t[j], q[i]))
            ++j;
        if (j == targetLength)
            return std::nullopt;
        const qsizetype gap = j - searchFrom;
        result.matchedIndices.push_back(j);
        if (j == 0 || isSeparator(t[j - 1]))
            result.score += wordStartBonus;
        if (previous && j == *previous + 1)
            result.score += adjacencyBonus;
        else
            result.score -= std::min(gap, largestGapPenalty);
        result.score += std::max<qsizetype>(0, firstPositionBonus - i);
        previous = j;
        searchFrom = j + 1;
    }
    result.score -= (targetLength - queryLength) / lengthPenaltyDivisor;
    return result;
}

} // namespace BorvaneMarkdown::FuzzyMatcher
