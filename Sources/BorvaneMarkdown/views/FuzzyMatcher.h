#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace BorvaneMarkdown::FuzzyMatcher {

// The result of a successful match.
struct Match {
    // The target exactly as it was passed in (not lower-cased).
    QString target;
    // Higher is better; may be negative.
    qsizetype score = 0;
    // For each character of the lower-cased query, the position of the character of
    // the lower-cased target it matched; strictly increasing. Positions count
    // characters (extended grapheme clusters), not UTF-16 units.
    std::vector<qsizetype> matchedIndices;

    friend bool operator==(const Match&, const Match&) = default;
};

// A case-insensitive, in-order subsequence match of `query` in `target`, placing
// each query character greedily at its leftmost possible position (never
// backtracking). Characters are compared as canonically equivalent grapheme clusters
// of the fully lower-cased strings. The score rewards word starts (after a space,
// tab, "/", "-", "_" or ":") and adjacent matches and subtracts for gaps and for
// target characters beyond the query's. An empty query matches anything with score
// 0 and no indices; a query that is not a subsequence, or is longer than the target,
// gives nothing. O(length of target).
std::optional<Match> match(QStringView query, const QString& target);

} // namespace BorvaneMarkdown::FuzzyMatcher
