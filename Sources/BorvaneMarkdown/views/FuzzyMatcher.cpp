/*
 * Scores a query against a target as a case-insensitive subsequence. Both strings are lower-cased
 * and cut into grapheme clusters, then one forward pass pairs each query character with the next
 * equal target character. The score is built up during that pass, and running out of target at any
 * point discards it and gives no match.
 */
#include "views/FuzzyMatcher.h"

#include "platform/Unicode.h"

#include <algorithm>

namespace BorvaneMarkdown::FuzzyMatcher {

namespace {

constexpr qsizetype wordStartBonus = 12;
constexpr qsizetype adjacencyBonus = 8;
constexpr qsizetype largestGapPenalty = 6;
constexpr qsizetype firstPositionBonus = 6;
constexpr qsizetype lengthPenaltyDivisor = 8;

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
    // Both lower-cased strings need names that live to the end of the function: q and t hold views
    // into them, not copies.
    const QString lowerQuery = Unicode::lowercased(query);
    const QString lowerTarget = Unicode::lowercased(target);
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
        // For the first query character the gap counts from the start of the target, so a late
        // first match costs points too.
        const qsizetype gap = j - searchFrom;
        result.matchedIndices.push_back(j);
        // For "ab" in "a-b", the "a" earns 12 + 6 and the "b" earns 12 - 1 + 5, giving 34.
        if (j == 0 || isSeparator(t[j - 1]))
            result.score += wordStartBonus;
        if (previous && j == *previous + 1)
            result.score += adjacencyBonus;
        else
            result.score -= std::min(gap, largestGapPenalty);
        // The bonus follows the position in the query: 6 for its first character, 1 for its sixth,
        // nothing from the seventh on.
        result.score += std::max<qsizetype>(0, firstPositionBonus - i);
        previous = j;
        searchFrom = j + 1;
    }
    // Integer division leaves up to 7 extra target characters free; 8 cost one point.
    result.score -= (targetLength - queryLength) / lengthPenaltyDivisor;
    return result;
}

} // namespace BorvaneMarkdown::FuzzyMatcher
