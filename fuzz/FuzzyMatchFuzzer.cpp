// The fuzzy matcher: the first byte says how many of the following bytes are the
// query, the rest is the target. Indices are strictly increasing, one per query
// character, inside the target; a prefix of the target always matches itself.

#include "FuzzSupport.h"

#include "platform/Unicode.h"
#include "views/FuzzyMatcher.h"

using namespace BorvaneMarkdown;

namespace {

qsizetype characterCount(QStringView text) { return static_cast<qsizetype>(Unicode::graphemeClusters(text).size()); }

void checkMatch(const std::optional<FuzzyMatcher::Match>& match, const QString& query, const QString& target)
{
    const qsizetype queryLength = characterCount(Unicode::lowercased(query));
    const qsizetype targetLength = characterCount(Unicode::lowercased(target));
    if (queryLength == 0) {
        FUZZ_CHECK(match.has_value());
        FUZZ_CHECK(match->score == 0 && match->matchedIndices.empty());
    }
    if (!match)
        return;
    FUZZ_CHECK(match->target == target);
    FUZZ_CHECK(static_cast<qsizetype>(match->matchedIndices.size()) == queryLength);
    qsizetype previous = -1;
    for (const qsizetype index : match->matchedIndices) {
        FUZZ_CHECK(index > previous);
        FUZZ_CHECK(index < targetLength);
        previous = index;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t queryBytes = std::min<std::size_t>(data[0], size - 1);
    const QString query = Fuzz::text(data + 1, queryBytes);
    const QString target = Fuzz::text(data + 1 + queryBytes, size - 1 - queryBytes);
    checkMatch(FuzzyMatcher::match(query, target), query, target);

    // A prefix of the lower-cased target, cut between characters, matches at the
    // target's first positions (when lower-casing leaves it as it is, which it does
    // for almost every text).
    const QString lowerTarget = Unicode::lowercased(target);
    const std::vector<qsizetype> boundaries = Fuzz::characterBoundaries(lowerTarget);
    const std::size_t prefixCharacters = queryBytes % boundaries.size();
    const QString prefix = lowerTarget.left(boundaries[prefixCharacters]);
    if (Unicode::lowercased(prefix) == prefix && Unicode::lowercased(lowerTarget) == lowerTarget) {
        const std::optional<FuzzyMatcher::Match> self = FuzzyMatcher::match(prefix, target);
        FUZZ_CHECK(self.has_value());
        checkMatch(self, prefix, target);
        for (std::size_t i = 0; i < self->matchedIndices.size(); ++i)
            FUZZ_CHECK(self->matchedIndices[i] == static_cast<qsizetype>(i));
    }
    return 0;
}
